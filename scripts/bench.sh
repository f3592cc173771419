#!/usr/bin/env bash
# Builds and runs every benchmark in bench/ (not part of the tests), each program RUNS times (default 5, at least
# 5) as separate processes, under Xvfb when it is installed (the window renderer's benchmarks need a display),
# then the CPU per frame of the still title in a window and the first window frame against a plain SDL program's
# (scripts/first-frame.sh). Inside a run every benchmark is repeated REPS times
# (default 3) in random interleaved order, so the two sides of a pair meet the same load.
# Prints Google Benchmark's tables as it goes, then the spread of every figure, and last one summary line per
# figure: "ratio NAME_wall VALUE" and "ratio NAME_cpu VALUE" (the median over runs and repetitions of project /
# baseline, paired within a run and repetition; CPU is the process's CPU time) and "time NAME MICROSECONDS"
# and "time NAME_cpu MICROSECONDS" (the median wall and process-CPU times) for the unpaired ones.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}
[ "$runs" -ge 5 ] || runs=5
bash scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
reps=${REPS:-3}
display=()
command -v xvfb-run >/dev/null && display=(xvfb-run -a -s "-screen 0 1280x1280x24")
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  for i in $(seq "$runs"); do
    echo "== $name run $i of $runs"
    "${display[@]}" env -u SDL_VIDEODRIVER "$b" --benchmark_repetitions="$reps" \
      --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=false \
      --benchmark_out="$out/$name.$i.json" --benchmark_out_format=json
  done
done
idle=""
if command -v xvfb-run >/dev/null && [ -x build-bench/app/cafe ]; then
  bash scripts/idle-cpu.sh build-bench/app/cafe "$runs" | tee "$out/idle.txt"
  idle=$(sed -n 's/^time idle_title_cpu_per_frame //p' "$out/idle.txt")
  RUNS=$((runs > 7 ? runs : 7)) bash scripts/first-frame.sh build-bench | tee "$out/first.txt"
fi
python3 - "$out" "$idle" <<'EOF'
import glob, json, os, statistics, sys

out, idle = sys.argv[1], sys.argv[2]
# (summary name, project benchmark, baseline benchmark); each gives a wall and a CPU ratio.
PAIRS = [
    ("render_still", "BM_RuntimeTree", "BM_DirectSDL"),
    ("render_animated_100", "BM_RuntimeAnimated/100", "BM_DirectSDLAnimated/100"),
    ("render_animated_400", "BM_RuntimeAnimated/400", "BM_DirectSDLAnimated/400"),
    ("render_animated_1000", "BM_RuntimeAnimated/1000", "BM_DirectSDLAnimated/1000"),
    ("render_animated_10000", "BM_RuntimeAnimated/10000", "BM_DirectSDLAnimated/10000"),
    ("render_batched_100", "BM_RuntimeAnimated/100", "BM_BatchedSDLAnimated/100"),
    ("render_batched_1000", "BM_RuntimeAnimated/1000", "BM_BatchedSDLAnimated/1000"),
    ("render_batched_10000", "BM_RuntimeAnimated/10000", "BM_BatchedSDLAnimated/10000"),
    ("window_render_batched_100", "BM_WindowRuntimeAnimated/100", "BM_WindowBatchedSDLAnimated/100"),
    ("window_render_batched_1000", "BM_WindowRuntimeAnimated/1000", "BM_WindowBatchedSDLAnimated/1000"),
    ("window_render_batched_10000", "BM_WindowRuntimeAnimated/10000", "BM_WindowBatchedSDLAnimated/10000"),
    ("flush", "BM_StoreFlushWholePlayState", "BM_PlainPreparedStatements"),
    # The costliest frame against the busy café's (goal: at most 2).
    ("new_menu_over_busy_cafe", "BM_NewMenu", "BM_BusyCafe"),
    ("window_new_menu_over_busy_cafe", "BM_WindowNewMenu", "BM_WindowBusyCafe"),
    ("window_gl_new_menu_over_busy_cafe", "BM_WindowGLNewMenu", "BM_WindowGLBusyCafe"),
]
# Per-object cost of the animated scene (microseconds per object), to read its growth with the count.
PER_OBJECT = [("render_animated_per_object_%d" % n, "BM_RuntimeAnimated/%d" % n, n) for n in (100, 1000, 10000)]
# The game's frames keep their own times beside their ratio.
FRAMES = ("BM_BusyCafe", "BM_NewMenu", "BM_WindowBusyCafe", "BM_WindowNewMenu", "BM_WindowGLBusyCafe", "BM_WindowGLNewMenu")
SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}

runs = {}  # (program, run, repetition) -> {benchmark: entry}
for path in sorted(glob.glob(os.path.join(out, "*.json"))):
    prog, run, _ = os.path.basename(path).rsplit(".", 2)
    with open(path) as f:
        data = json.load(f)
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration":
            continue
        # Benchmarks timed on the process's CPU time carry it in their name.
        name = b.get("run_name", b["name"]).replace("/process_time", "").replace("/real_time", "")
        runs.setdefault((prog, run, b.get("repetition_index", 0)), {})[name] = b

def us(entry, field):
    return entry[field] * SCALE[entry.get("time_unit", "ns")]

lines, spreads, paired = [], [], set()
for name, proj, base in PAIRS:
    for field, tag in (("real_time", "wall"), ("cpu_time", "cpu")):
        vals = [us(r[proj], field) / us(r[base], field) for r in runs.values() if proj in r and base in r]
        if not vals:
            continue
        if proj not in FRAMES or base not in FRAMES:
            paired.update((proj, base))
        spreads.append("%s_%s: median %.3f, min %.3f, max %.3f over %d runs" % (name, tag, statistics.median(vals), min(vals), max(vals), len(vals)))
        lines.append("ratio %s_%s %.3f" % (name, tag, statistics.median(vals)))
for name, bench, n in PER_OBJECT:
    vals = [us(r[bench], "real_time") / n for r in runs.values() if bench in r]
    if vals:
        spreads.append("%s: median %.3f us, min %.3f, max %.3f" % (name, statistics.median(vals), min(vals), max(vals)))
        lines.append("time %s %.3f" % (name, statistics.median(vals)))
names = sorted({b for r in runs.values() for b in r} - paired)
for b in names:
    vals = [us(r[b], "real_time") for r in runs.values() if b in r]
    cpu = [us(r[b], "cpu_time") for r in runs.values() if b in r]
    spreads.append("%s: median %.1f us (cpu %.1f), min %.1f, max %.1f over %d runs" % (b, statistics.median(vals), statistics.median(cpu), min(vals), max(vals), len(vals)))
    lines.append("time %s %.1f" % (b, statistics.median(vals)))
    lines.append("time %s_cpu %.1f" % (b, statistics.median(cpu)))
if idle:
    lines.append("time idle_title_cpu_per_frame %s" % idle)
if os.path.exists(os.path.join(out, "first.txt")):
    with open(os.path.join(out, "first.txt")) as f:
        lines += [l.strip() for l in f if l.startswith("ratio first_frame_")]
print("\n== spread")
print("\n".join(spreads))
print("\n== summary")
print("\n".join(lines))
EOF
