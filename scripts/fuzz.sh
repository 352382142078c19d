#!/usr/bin/env bash
# Fuzzes the readers of outside bytes (prefs.json, the two saved progress texts, content
# files, scripts) with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
# The test command replays the same targets over their seed corpus (tests/fuzz); this is
# the long form, run by hand:
#   scripts/fuzz.sh [RUNS] [TARGET...]   (RUNS default 1000000; targets: prefs savemapdata
#                                          saveweaponsdata content script model; default all)
# Needs clang and libclang-rt-14-dev; without them it says so and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
shift || true
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(prefs savemapdata saveweaponsdata content script model)

if ! command -v clang++ >/dev/null || ! echo 'int main(){}' | clang++ -x c++ -fsanitize=fuzzer-no-link - -o /dev/null 2>/dev/null; then
  echo "fuzz: skipped, clang with libFuzzer is not installed (apt-get install -y clang libclang-rt-14-dev)"
  exit 0
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNIPER_SANITIZE=ON \
  -DSNIPER_FUZZ=ON -DSNIPER_TESTS=OFF -DSNIPER_BENCH=OFF -DSNIPER_WINDOW=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"${FUZZ_JOBS:-4}" --target "${targets[@]/#/fuzz_}"

# The readers' scratch files go to memory when it can: the store syncs every save it writes.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  # New inputs go to a scratch folder; the committed seeds stay as they are.
  work=build-fuzz/corpus/$t
  mkdir -p "$work" build-fuzz/crashes
  start=$(date +%s)
  build-fuzz/scripts/fuzz/fuzz_"$t" -runs="$runs" -timeout=1 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix=build-fuzz/crashes/"$t"- -print_final_stats=1 "$work" tests/fuzz/corpus/"$t" \
    2>build-fuzz/"$t".log || { tail -40 build-fuzz/"$t".log; echo "fuzz: $t FAILED"; exit 1; }
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' build-fuzz/"$t".log | grep -o '[0-9]*$')
  echo "fuzz: $t: $execs runs in $(( $(date +%s) - start )) s, no failure"
done
