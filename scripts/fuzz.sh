#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (60 s by
# default), as many at once as there are cores (each fuzzer uses one), so
# that four targets of a minute take two minutes on two cores. Each target
# keeps the corpus it grows between runs in the fuzz build's folder
# (build-fuzz/corpus, or $TARVISH_FUZZ_CORPUS when set), topped up
# from its seeds in fuzz/corpus at every run. A crash found by this run
# leaves its input in out/fuzz/<this run>/ and makes the script fail; those
# of earlier runs are kept there but never fail a later run. Turn each crash
# into a regression test (a seed, or a case of the broken-asset runs). A
# fuzzer that ends with a failure of any kind (a crash, a leak, a timeout,
# running out of memory, or not starting at all) fails the script, with
# the end of its output.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]{0,5}$ ]]; then
  echo "usage: $0 [SECONDS PER TARGET, default 60]" >&2
  exit 2
fi
./scripts/setup.sh

CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVISH_WERROR="${TARVISH_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz -j"$(nproc 2>/dev/null || echo 2)"

corpora=${TARVISH_FUZZ_CORPUS:-$PWD/build-fuzz/corpus}
artifacts=out/fuzz/$(date +%Y%m%d-%H%M%S)-$$
mkdir -p "$artifacts"
logs=$(mktemp -d /tmp/tarvish_fuzz_XXXXXX)
trap 'rm -rf "$logs"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)
targets=(maze_scan maze_check model_import image_decode run_file)

# Runs one fuzzer; its output goes to $logs/TARGET.log and its exit status
# to $logs/TARGET.status.
fuzz_one() {
  local target=$1 seeds corpus status=0
  seeds=fuzz/corpus/${target%%_*}
  if [ "$target" = model_import ]; then seeds=fuzz/corpus/obj; fi
  corpus=$corpora/$target
  mkdir -p "$corpus"
  cp -n "$seeds"/* "$corpus"/
  echo "corpus $corpus ($(find "$corpus" -type f | wc -l) inputs)" >"$logs/$target.log"
  # Leak checking is on for every target; the suppressions are those of the
  # sanitizer build (the system's libraries and Assimp's own leaks).
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
    ./build-fuzz/${target}_fuzzer "$corpus" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$artifacts/${target}-" \
    >>"$logs/$target.log" 2>&1 || status=$?
  echo "$status" >"$logs/$target.status"
}

echo "=== ${#targets[@]} fuzzers, ${seconds} s each, $jobs at a time ==="
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  echo "=== ${target}_fuzzer: $(head -n 1 "$logs/$target.log") ==="
  grep -E '^(#[0-9]+ +DONE|==[0-9]+==|SUMMARY|stat::number_of_executed_units|Done)' "$logs/$target.log" || true
  fuzzer_status=$(cat "$logs/$target.status" 2>/dev/null || echo "unknown (it did not finish)")
  if [ "$fuzzer_status" != 0 ]; then
    echo "${target}_fuzzer failed with exit status $fuzzer_status; the end of its output:"
    tail -n 40 "$logs/$target.log"
    status=1
  fi
  if ls "$artifacts/${target}"-* >/dev/null 2>&1; then
    echo "${target}_fuzzer found a crash: $(ls "$artifacts/${target}"-*)"
    status=1
  fi
done
rmdir "$artifacts" 2>/dev/null || true  # nothing found: no folder left behind
exit $status
