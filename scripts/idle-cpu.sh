#!/usr/bin/env bash
# CPU per frame of the title shown still in a window under Xvfb: the program's CPU time (user + system) over a
# long and a short run, the difference divided by the frames between them, so start-up does not count.
# Usage: scripts/idle-cpu.sh [CAFE_BINARY] [RUNS]   prints one line per run, then "time idle_title_cpu_per_frame US"
# (the median, in microseconds). IDLE_SETTINGS: the settings file's JSON (default {}), e.g. to show another tree's
# assets with {"dirs": {"install": "...", "generated": "..."}}.
set -euo pipefail
cd "$(dirname "$0")/.."
cafe=$(realpath "${1:-build-bench/app/cafe}")
runs=${2:-5}
short=60 long=360 fps=60
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "${IDLE_SETTINGS:-{\}}" >"$work/settings.json"
export cafe work short long fps runs
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  unset SDL_VIDEODRIVER
  # CPU seconds (user + system) of one run of N frames, read from the kernel once the program has ended.
  cpu() {
    /usr/bin/time -o "$work/cpu.txt" -f "%U %S" "$cafe" --frames "$1" --fps "$fps" --storage "$work/storage" \
      --settings "$work/settings.json" >/dev/null 2>&1
    awk "{ print \$1 + \$2 }" "$work/cpu.txt"
  }
  for i in $(seq "$runs"); do
    a=$(cpu "$short"); b=$(cpu "$long")
    awk -v a="$a" -v b="$b" -v n=$((long - short)) "BEGIN { printf \"idle run: %.1f us per frame\\n\", (b - a) * 1e6 / n }"
  done
' | tee "$work/runs.txt"
sort -t: -k2 -n "$work/runs.txt" | awk '{ v[NR] = $3 } END { printf "time idle_title_cpu_per_frame %.1f\n", v[int((NR + 1) / 2)] }'
