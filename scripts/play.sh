#!/usr/bin/env bash
# Builds the game (Release) and plays it: in a window when a display is available,
# headless otherwise. Extra arguments go to the game (see `--help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSNIPER_TESTS=OFF -DSNIPER_BENCH=OFF >/dev/null
cmake --build build --target sniper
exec build/sniper "$@"
