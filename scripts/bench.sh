#!/usr/bin/env bash
# Builds and runs every benchmark in bench/ (not part of the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)"
for b in build-bench/bench/bench_*; do [ -x "$b" ] && "$b"; done
