#!/usr/bin/env bash
# Runs the fuzz targets (tests/fuzz/fuzz_*.cpp) under AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target...]   (targets without "fuzz_"; default all)
# Builds the clang fuzz tree first (FUZZ_BUILD_DIR, default build-fuzz/; CAFE_FUZZ=ON, clang 14). Runs
# FUZZ_JOBS targets side by side (default 4); inputs grow to FUZZ_MAX_LEN bytes (default 65536). Each run
# starts from the seed corpus tests/fuzz/corpus/NAME/ and what earlier runs found in BUILD/fuzz-corpus/NAME/,
# where it keeps what it finds; the seed corpus is not written, except that an input that crashed, leaked,
# hung or ran out of memory is copied into it as regress-KIND-HASH: commit it with the fix, and every build's
# fuzz_corpus_NAME test runs it from then on.
# Prints executions per second and the corpus size of each target; exits 1 when a target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
shift || true
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${FUZZ_JOBS:-4}
CLANG=${FUZZ_CLANG:-clang-14}
export FUZZ_MAX_LEN=${FUZZ_MAX_LEN:-65536}
case $SECONDS_EACH in '' | *[!0-9]*)
  echo "usage: $0 [seconds per target] [target...]" >&2
  exit 2
  ;;
esac

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do
    n=$(basename "$f" .cpp)
    targets+=("${n#fuzz_}")
  done
fi
build_targets=()
for t in "${targets[@]}"; do
  if [ ! -f "tests/fuzz/fuzz_$t.cpp" ]; then
    echo "no fuzz target $t (tests/fuzz/fuzz_$t.cpp)" >&2
    exit 2
  fi
  build_targets+=("fuzz_$t")
done

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAFE_FUZZ=ON -DCAFE_BENCH=OFF \
    -DCMAKE_C_COMPILER="$CLANG" -DCMAKE_CXX_COMPILER="${CLANG/clang/clang++}" "${launcher[@]}" >/dev/null
else
  cmake "$BUILD" >/dev/null # a new fuzz_NAME.cpp is picked up
fi
cmake --build "$BUILD" -j"$JOBS" --target "${build_targets[@]}" >/dev/null

run_one() {
  local t=$1 secs=$2 build=$3
  local seeds="tests/fuzz/corpus/$t" work="$build/fuzz-corpus/$t" crashes="$build/fuzz-crashes/$t"
  local log="$build/fuzz-logs/$t.log"
  mkdir -p "$work" "$crashes" "$build/fuzz-logs" "$seeds"
  rm -f "$crashes"/* # what this run finds
  local rc=0 tmp
  tmp=$(mktemp -d) # the scratch files of the target
  TMPDIR=$tmp ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/fuzz/fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len="$FUZZ_MAX_LEN" \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$seeds" >"$log" 2>&1 || rc=$?
  rm -rf "$tmp"
  local execs units size
  execs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  size=$(find "$work" "$seeds" -type f -printf '%f\n' | sort -u | wc -l)
  if [ "$rc" -eq 0 ]; then
    printf '%-20s ok      %8s exec/s %10s runs  corpus %6s files (%s seeds)\n' "$t" "${execs:-?}" "${units:-?}" \
      "$size" "$(find "$seeds" -type f | wc -l)"
    return 0
  fi
  printf '%-20s FAILED  exit %s, log %s\n' "$t" "$rc" "$log"
  grep -m4 -E '==ERROR|runtime error|SUMMARY|Test unit written' "$log" || true
  local f kind
  for f in "$crashes"/crash-* "$crashes"/leak-* "$crashes"/timeout-* "$crashes"/oom-*; do
    [ -f "$f" ] || continue
    kind=$(basename "$f")
    cp "$f" "$seeds/regress-$kind"
    echo "  regression case: $seeds/regress-$kind"
  done
  return 1
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one "$@"' _ {} "$SECONDS_EACH" "$BUILD" || exit 1
