#!/usr/bin/env bash
# Measures the whole playthrough (tests/playthrough) in a release build: prints the test's own lines with the
# game time, the wall time, their ratio (how many times faster than real time the game plays headless), the peak
# resident memory and the resident memory at the end of each year, then a summary: game time / wall time, peak
# memory in MB and the growth of resident memory per year after the first years (from 1985 on).
# CAFE_SHOTS_DIR=DIR also writes the contact sheet of the years (DIR/years.png).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
# The test and the assets it plays with (sounds, bitmaps, art, the master database).
cmake --build build-bench -j"${JOBS:-4}" --target test_playthrough cafe_sounds cafe_bitmaps cafe_art master_db >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
build-bench/tests/playthrough/test_playthrough --gtest_filter='Playthrough.FromTheFirstStartToTheEnding' >"$out" ||
  { cat "$out"; exit 1; }
grep -E '^(playthrough|resident memory|\[  )' "$out"
awk '
  /^playthrough:/ { for (i = 1; i <= NF; ++i) { if ($i ~ /^\(/) ratio = substr($i, 2); if ($i == "memory") peak = $(i + 1) } }
  /^resident memory by year/ { sub(/.*: /, ""); n = split($0, mb, " ") }
  END {
    printf "summary: game time / wall time %s, peak memory %.1f MB", ratio, peak / 1024
    # mb[1] is taken when 1982 begins, mb[4] when 1985 begins.
    if (n > 4) printf ", growth %.2f MB a year after 1985 (%d MB in 1985, %d MB at the end)", (mb[n] - mb[4]) / (n - 4), mb[4], mb[n]
    printf "\n"
  }' "$out"
