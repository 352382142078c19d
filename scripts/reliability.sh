#!/usr/bin/env bash
# The long form of the reliability probes, side by side, and docs/RELIABILITY.md:
#   scripts/reliability.sh [--kills N] [--fuzz-runs N] [--broken N] [--soak-minutes M] [--lanes K]
# Defaults: 10,000 kills, 10 M fuzz runs per reader, 10,000 broken content folders, a
# 2-hour soak; about 2 1/4 hours on 16 cores. The test command runs the quick forms.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
# The fuzzers need clang's libFuzzer; scripts/fuzz.sh fails and says so without it.
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 && $(id -u) -eq 0 ]]; then
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
exec scripts/probes/reliability.py "$@"
