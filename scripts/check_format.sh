#!/usr/bin/env bash
# Fails, naming the files, when a C++ source differs from .clang-format.
# Fix with: scripts/check_format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench -name '*.cpp' -o -name '*.h' | sort)
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: warning' | cut -d: -f1 | sort -u || true)
if [[ -n "$bad" ]]; then
  echo "These files differ from .clang-format (run scripts/check_format.sh --fix):"
  echo "$bad"
  exit 1
fi
echo "Formatting OK (${#files[@]} files)."
