#!/usr/bin/env bash
# Measures the whole playthrough (tests/playthrough) in a release build: prints the test's own line with the
# game time, the wall time, their ratio (how many times faster than real time the game plays headless) and the
# peak resident memory. CAFE_SHOTS_DIR=DIR also writes the contact sheet of the years (DIR/years.png).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j6 >/dev/null
build-bench/tests/test_playthrough --gtest_filter='Playthrough.FromTheFirstStartToTheEnding' | grep -E '^(playthrough|\[  )'
