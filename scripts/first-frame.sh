#!/usr/bin/env bash
# The first window frame: the game (BUILD/app/cafe, a fresh storage folder each run) against a plain SDL program
# (bench/startup/plain_window.c) that opens a window of the same size with the accelerated renderer and shows one
# frame, and the same program drawing that frame with SDL's software renderer into the window's surface. Both run under one Xvfb with bench/startup/first_frame.c preloaded, which times the first frame each
# shows (wall time since the program was started, and the process's CPU time then) and ends the process there.
# RUNS rounds (default 7), the three programs interleaved; prints each run, the medians with their range, and
# "ratio first_frame_wall VALUE" and "ratio first_frame_cpu VALUE" (the medians of game / plain with the
# accelerated renderer, paired by run), and the same against the software one ("first_frame_software_...").
# Usage: scripts/first-frame.sh [BUILD]   (default build-bench, built by scripts/bench.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${RUNS:-7}
for f in app/cafe bench/plain_window bench/first_frame.so; do
  [ -e "$build/$f" ] || { echo "first-frame: $build/$f is missing (build the project in $build)" >&2; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export build runs out
xvfb-run -a -s "-screen 0 1280x1280x24" bash -c '
  set -euo pipefail
  unset SDL_VIDEODRIVER
  shim=$(realpath "$build/bench/first_frame.so")
  for i in $(seq "$runs"); do
    FIRST_FRAME_OUT="$out/plain" LD_PRELOAD="$shim" FIRST_FRAME_T0=$(date +%s%N) "$build/bench/plain_window" 640 1120
    FIRST_FRAME_OUT="$out/soft" LD_PRELOAD="$shim" FIRST_FRAME_T0=$(date +%s%N) "$build/bench/plain_window" 640 1120 software
    mkdir -p "$out/storage$i"
    echo "{}" >"$out/settings.json"
    FIRST_FRAME_OUT="$out/game" LD_PRELOAD="$shim" FIRST_FRAME_T0=$(date +%s%N) "$build/app/cafe" \
      --storage "$out/storage$i" --settings "$out/settings.json" >/dev/null 2>&1 || true
  done
'
python3 - "$out" <<'PY'
import statistics, sys
out = sys.argv[1]
def read(name):
    with open(f"{out}/{name}") as f:
        return [tuple(map(float, l.split()[1:])) for l in f if l.startswith("first_frame")]
plain, soft, game = read("plain"), read("soft"), read("game")
if not plain or len(plain) != len(game) or len(soft) != len(game):
    sys.exit(f"first-frame: {len(plain)} plain, {len(soft)} plain software and {len(game)} game frames timed")
for i, (p, q, g) in enumerate(zip(plain, soft, game), 1):
    print(f"run {i}: plain {p[0]:.3f} s wall {p[1]:.3f} s CPU   plain software {q[0]:.3f} s wall {q[1]:.3f} s CPU   "
          f"game {g[0]:.3f} s wall {g[1]:.3f} s CPU")
for base, label, tag in ((plain, "plain", ""), (soft, "plain software", "software_")):
    for k, what in ((0, "wall"), (1, "cpu")):
        ps, gs = [p[k] for p in base], [g[k] for g in game]
        rs = [g / p for p, g in zip(ps, gs) if p > 0]
        print(f"first frame {what}: {label} {statistics.median(ps):.3f} s ({min(ps):.3f}-{max(ps):.3f}), "
              f"game {statistics.median(gs):.3f} s ({min(gs):.3f}-{max(gs):.3f}), "
              f"game / {label} {statistics.median(rs):.2f} ({min(rs):.2f}-{max(rs):.2f})")
        print(f"ratio first_frame_{tag}{what} {statistics.median(rs):.3f}")
PY
