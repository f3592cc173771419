#!/usr/bin/env bash
# The whole test suite: set-up, build, unit and headless tests, data check, window test under Xvfb,
# then the same tests again under AddressSanitizer + UndefinedBehaviorSanitizer, then the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format-check.sh
python3 scripts/class-index.py --check
JOBS=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$JOBS"
ctest --test-dir build -j"$JOBS" --output-on-failure --timeout 300

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCAFE_SANITIZE=ON -DCAFE_BENCH=OFF >/dev/null
cmake --build build-asan -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j"$JOBS" --output-on-failure --timeout 600 -LE no-sanitize

# The fuzz targets in their own clang tree, a few seconds each from their corpus (scripts/fuzz.sh runs them
# for longer).
FUZZ_JOBS="$JOBS" bash scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
