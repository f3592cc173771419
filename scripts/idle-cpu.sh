#!/usr/bin/env bash
# CPU per frame of the title shown still in a window under Xvfb, from the program's own CPU time (user + system
# of the running process, /proc/PID/stat) sampled twice while it runs: once start-up is over, and FRAMES frames
# later (at least 1,000), so neither start-up nor exit counts. Several runs, each a separate process.
# Usage: scripts/idle-cpu.sh [CAFE_BINARY] [RUNS] [FRAMES]   prints one line per run, the spread, then
# "time idle_title_cpu_per_frame US" (the median, in microseconds). IDLE_SETTINGS: the settings file's JSON
# (default {}), e.g. to show another tree's assets with {"dirs": {"install": "...", "generated": "..."}}.
# IDLE_DISPLAY: the X display number to use (default: a free one).
set -euo pipefail
cd "$(dirname "$0")/.."
cafe=$(realpath "${1:-build-bench/app/cafe}")
runs=${2:-5}
frames=${3:-1200}
[ "$frames" -ge 1000 ] || frames=1000
fps=60 settle=4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "${IDLE_SETTINGS:-{\}}" >"$work/settings.json"
export cafe work frames fps settle runs
xvfb_args=(-a)
[ -n "${IDLE_DISPLAY:-}" ] && xvfb_args=(-n "$IDLE_DISPLAY")
xvfb-run "${xvfb_args[@]}" -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  unset SDL_VIDEODRIVER
  tck=$(getconf CLK_TCK)
  # CPU seconds (user + system) of a running process: fields 14 and 15 of /proc/PID/stat, after the name.
  cpu() { sed "s/.*) //" "/proc/$1/stat" | awk -v t="$tck" "{ printf \"%.3f\", (\$12 + \$13) / t }"; }
  now() { date +%s.%N; }
  for i in $(seq "$runs"); do
    total=$((frames + (settle + 4) * fps))
    "$cafe" --frames "$total" --fps "$fps" --storage "$work/storage" --settings "$work/settings.json" \
      >/dev/null 2>&1 &
    pid=$!
    sleep "$settle"
    c0=$(cpu "$pid"); t0=$(now)
    sleep "$(awk -v f="$frames" -v r="$fps" "BEGIN { print f / r }")"
    c1=$(cpu "$pid"); t1=$(now)
    wait "$pid"
    # In a window the clock is real: the frames between the two samples are the elapsed time times the rate.
    awk -v a="$c0" -v b="$c1" -v t0="$t0" -v t1="$t1" -v r="$fps" \
      "BEGIN { n = (t1 - t0) * r; printf \"idle run: %.1f us per frame over %d frames\\n\", (b - a) * 1e6 / n, n }"
  done
' | tee "$work/runs.txt"
awk '{ print $3 }' "$work/runs.txt" | sort -n | awk '
  { v[NR] = $1 }
  END {
    if (NR == 0) exit 1
    printf "idle spread: median %.1f, min %.1f, max %.1f us per frame over %d runs\n", v[int((NR + 1) / 2)], v[1], v[NR], NR
    printf "time idle_title_cpu_per_frame %.1f\n", v[int((NR + 1) / 2)]
  }'
