#!/usr/bin/env bash
# Fuzzes the readers of outside bytes (prefs.json, the two saved progress texts, content
# files, scripts) with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
# The test command replays the same targets over their seed corpus (tests/fuzz); this is
# the long form, run by hand or by scripts/reliability.sh:
#   scripts/fuzz.sh [RUNS] [TARGET...]   (RUNS default 1000000 per target; targets: prefs
#                                          savemapdata saveweaponsdata content script model;
#                                          default all)
# FUZZ_WORKERS=N splits each target's runs over N parallel fuzzers sharing one corpus.
# FUZZ_SECONDS=S ends each target's fuzzing after S seconds even short of RUNS (for a run
# that must end by a set time); the runs reached are printed.
# After the runs the corpus is minimised (libFuzzer's merge) into build-fuzz/corpus-min/.
# Needs clang and libclang-rt-14-dev; without them it fails (exit 1) and says what to install.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
shift || true
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(prefs savemapdata saveweaponsdata content script model)
workers=${FUZZ_WORKERS:-1}
time_cap=()
[[ -n ${FUZZ_SECONDS:-} ]] && time_cap=(-max_total_time="$FUZZ_SECONDS")

if ! command -v clang++ >/dev/null || ! echo 'int main(){}' | clang++ -x c++ -fsanitize=fuzzer-no-link - -o /dev/null 2>/dev/null; then
  echo "fuzz: FAILED: clang with libFuzzer is not installed (apt-get install -y clang libclang-rt-14-dev)" >&2
  exit 1
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNIPER_SANITIZE=ON \
  -DSNIPER_FUZZ=ON -DSNIPER_TESTS=OFF -DSNIPER_BENCH=OFF -DSNIPER_WINDOW=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"${FUZZ_JOBS:-4}" --target "${targets[@]/#/fuzz_}"

# The readers' scratch files go to memory when it can: the store syncs every save it writes.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Longest input per target. The saves are a few KB (a whole campaign's prefs.json is about
# 4 KB, its progress texts 2 KB and less) and no limit they test lies between 16 KB and 64 KB,
# so their fuzzers stay at 16 KB, where a run costs a fraction of a 64 KB one; content files,
# models and scripts are larger and keep 64 KB.
max_len() {
  case $1 in
    prefs | savemapdata | saveweaponsdata) echo 16384 ;;
    *) echo 65536 ;;
  esac
}
for t in "${targets[@]}"; do
  # New inputs go to a scratch folder; the committed seeds stay as they are.
  work=build-fuzz/corpus/$t
  logs=build-fuzz/logs/$t
  rm -rf "$logs"
  mkdir -p "$work" "$logs" build-fuzz/crashes
  bin=$PWD/build-fuzz/scripts/fuzz/fuzz_$t
  len=$(max_len "$t")
  start=$(date +%s)
  # Each worker runs its share; they trade new inputs through the shared corpus folder.
  (cd "$logs" && "$bin" -jobs="$workers" -workers="$workers" -runs=$(((runs + workers - 1) / workers)) "${time_cap[@]}" -timeout=1 \
    -rss_limit_mb=2048 -max_len="$len" -artifact_prefix="$OLDPWD"/build-fuzz/crashes/"$t"- -print_final_stats=1 \
    "$OLDPWD/$work" "$OLDPWD"/tests/fuzz/corpus/"$t" >"$OLDPWD"/build-fuzz/"$t".log 2>&1) || {
    tail -40 "$logs"/fuzz-*.log; echo "fuzz: $t FAILED"; exit 1; }
  if ls build-fuzz/crashes/"$t"-* >/dev/null 2>&1; then
    tail -40 "$logs"/fuzz-*.log; echo "fuzz: $t FAILED: inputs kept in build-fuzz/crashes/"; exit 1
  fi
  execs=$(cat "$logs"/fuzz-*.log | grep -o 'stat::number_of_executed_units: *[0-9]*' | grep -o '[0-9]*$' |
    awk '{s += $1} END {print s + 0}')
  before=$(ls "$work" | wc -l)
  min=build-fuzz/corpus-min/$t
  rm -rf "$min" && mkdir -p "$min"
  "$bin" -merge=1 -timeout=1 -rss_limit_mb=2048 -max_len="$len" "$min" "$work" tests/fuzz/corpus/"$t" \
    >build-fuzz/"$t"-merge.log 2>&1 || { tail -20 build-fuzz/"$t"-merge.log; echo "fuzz: $t merge FAILED"; exit 1; }
  echo "fuzz: $t: $execs runs in $(($(date +%s) - start)) s with $workers workers," \
    "corpus $before inputs minimised to $(ls "$min" | wc -l), no failure"
done
