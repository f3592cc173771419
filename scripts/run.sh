#!/usr/bin/env bash
# Set up, build and run the game in a window. Extra arguments go to the program (see: build/app/cafe --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target cafe
exec build/app/cafe "$@"
