#!/usr/bin/env bash
# Builds and runs every test: once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer (headless build). Window tests run under Xvfb (skipped if it
# cannot start).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
# No folder of src/ includes a header of a folder above it (the order is in the script).
scripts/check_layers.py
# Every C++ source is formatted by .clang-format.
scripts/check_format.sh
# The names declared in every header follow .clang-tidy's naming rules.
scripts/check_names.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# Quick forms of the reliability probes (the long forms are run by hand: see scripts/probes).
scripts/probes/kill_loop.py build/sniper --kills 10 --max-delay 1.5
scripts/probes/full_disk.py build/sniper --rounds 1
scripts/probes/broken_content.py build/sniper --every 5

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSNIPER_SANITIZE=ON -DSNIPER_BENCH=OFF -DSNIPER_WINDOW=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 scripts/probes/broken_content.py build-asan/sniper --every 16
echo "All tests passed."
