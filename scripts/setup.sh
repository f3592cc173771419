#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing) and configures + builds.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
PKGS=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsqlite3-dev sqlite3
      libcurl4-openssl-dev libicu-dev librsvg2-dev nlohmann-json3-dev libcpp-httplib-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
      fonts-ipafont-gothic fonts-motoya-l-maruberi fontconfig xvfb xauth xdotool python3 clang-format
      clang-14 libclang-rt-14-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
# The Japanese phrase model the story build reads (textfile/src/build_story.py), from the npm registry into
# tools/budoux/node_modules (not committed), at the version tools/budoux/package-lock.json pins.
if [ ! -f tools/budoux/node_modules/budoux/dist/data/models/ja.js ]; then
  if ! command -v npm >/dev/null 2>&1; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq npm
  fi
  (cd tools/budoux && npm ci --ignore-scripts --no-audit --no-fund --silent)
fi
