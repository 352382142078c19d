#!/usr/bin/env bash
# The naming rules of .clang-tidy over every header of src/, tests/ and bench/, where the
# project's names are declared: one translation unit per folder that includes its headers,
# so the check costs seconds rather than a parse of every source file.
#   scripts/check_names.sh [BUILD_DIR]   (default build/; the units are written there)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build}/check-names
rm -rf "$out" && mkdir -p "$out"
# src/ is one unit; each folder of tests/ and bench/ another (test fixtures of two folders
# may share a name, as their binaries never meet).
find src -name '*.h' | sort | sed 's|^src/|#include "|; s|$|"|' >"$out/src.cpp"
for dir in $(find tests bench -name '*.h' -printf '%h\n' | sort -u); do
  { echo '#include <gtest/gtest.h>'; find "$dir" -maxdepth 1 -name '*.h' | sort | sed "s|^|#include \"$PWD/|; s|$|\"|"; } \
    >"$out/${dir//\//_}.cpp"
done
flags=(-std=gnu++20 -DGLM_ENABLE_EXPERIMENTAL -DGLM_FORCE_CTOR_INIT -DSNIPER_HAS_WINDOW=1
  '-DSNIPER_SOURCE_CONTENT=""' '-DSNIPER_VERSION=""' '-DSNIPER_TEST_FIXTURES=""' '-DSNIPER_BINARY=""'
  -Isrc -Itests -Ibench -I/usr/include/imgui -I/usr/include/stb -I/usr/include/recastnavigation
  -isystem /usr/include/bullet -isystem /usr/include/SDL2)
tidy=$(command -v clang-tidy || command -v clang-tidy-14)
failed=0
for unit in "$out"/*.cpp; do
  # The units sit outside the tree's folders: point the tool at the project's own settings.
  if ! "$tidy" --quiet --config-file=.clang-tidy --warnings-as-errors='*' "$unit" -- "${flags[@]}" \
    >"$unit.log" 2>&1; then
    grep -E 'error:' "$unit.log" | sort -u
    failed=1
  fi
done
[[ $failed -eq 0 ]] || { echo "check_names: the names above break the rules of .clang-tidy"; exit 1; }
