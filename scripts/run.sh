#!/usr/bin/env bash
# Set up, build and run the game in a window. Extra arguments go to the program (see: build/app/cafe --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target cafe
# CAFE_DEVSERVER=1: answer the game's server requests with the local API host on loopback.
if [ "${CAFE_DEVSERVER:-0}" = "1" ]; then
  cmake --build build -j"$(nproc)" --target cafe_devserver
  out=$(mktemp)
  build/tools/devserver/cafe_devserver --port 0 >"$out" &
  devserver=$!
  trap 'kill "$devserver" 2>/dev/null; rm -f "$out"' EXIT
  for _ in $(seq 100); do grep -q '^listening ' "$out" && break; sleep 0.05; done
  host=$(sed -n 's/^listening //p' "$out")
  [ -n "$host" ] || { echo "the local API host did not start" >&2; exit 1; }
  echo "local API host: $host"
  build/app/cafe --api-host "$host" --push-host "$host" "$@"
  exit $?
fi
exec build/app/cafe "$@"
