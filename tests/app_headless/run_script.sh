#!/usr/bin/env bash
# A scripted tap reaches the stage as pointer down, up and click; a bad script line stops the program.
set -euo pipefail
cafe=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
echo '{}' >"$work/settings.json"
printf '# a tap in the middle of the stage\n5 down 320 560\n6 up 320 560\n' >"$work/tap.txt"
"$cafe" --headless --frames 10 --script "$work/tap.txt" --storage "$work/storage" --settings "$work/settings.json" \
  --log-level debug 2>"$work/log.txt"
grep -q "input() @ pointerDown 320,560" "$work/log.txt"
grep -q "input() @ click 320,560" "$work/log.txt"
printf '5 down 320 560\n6 jump\n' >"$work/bad.txt"
if "$cafe" --headless --frames 10 --script "$work/bad.txt" --storage "$work/storage" --settings "$work/settings.json" 2>"$work/bad.log"; then
  echo "a bad script line was accepted" >&2
  exit 1
fi
grep -q "line 2" "$work/bad.log"
