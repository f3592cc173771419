#!/usr/bin/env bash
# cafe --headless --frames 30 --screenshot X@20: exit 0 and a frame that is not blank.
set -euo pipefail
cafe=$1 check=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
echo '{}' >"$work/settings.json"
"$cafe" --headless --frames 30 --screenshot "$work/shot.png@20" --storage "$work/storage" --settings "$work/settings.json"
"$check" "$work/shot.png" 640 1120
