#!/usr/bin/env bash
# Runs every end-to-end test N times in a row (default 20), the way CI runs
# them (CTest in parallel, one test per core), with one more process
# spinning beside them all along so that both cores are busy, and counts
# the failures of each test. A flake shows up here, not in one lucky run.
# Each round's output is kept under out/repeat_e2e/.
#
# Usage: scripts/repeat_e2e.sh [N] [CTest regular expression, default ^e2e_]
#
# TARVISH_REPEAT_BUILD=asan (the default) runs the sanitizer build with
# .ci/run's options, =normal the test build of scripts/test.sh; the build
# folder is build-asan or build unless TARVISH_BUILD_DIR says otherwise.
# TARVISH_REPEAT_SPIN=0 leaves the extra process out.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

rounds=${1:-20}
pattern=${2:-^e2e_}
kind=${TARVISH_REPEAT_BUILD:-asan}
jobs=$(nproc 2>/dev/null || echo 2)
case "$kind" in
  asan)
    build=${TARVISH_BUILD_DIR:-build-asan}
    # The options of .ci/run's sanitizer build, unless the caller set their own.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:alloc_dealloc_mismatch=0:verify_asan_link_order=0}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVISH_SANITIZE=ON -DTARVISH_BENCH=OFF >/dev/null
    ;;
  normal)
    build=${TARVISH_BUILD_DIR:-build}
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    ;;
  *) echo "TARVISH_REPEAT_BUILD is '$kind', not asan or normal" >&2; exit 2 ;;
esac
cmake --build "$build" -j"$jobs" >/dev/null
export MESA_SHADER_CACHE_DIR=${MESA_SHADER_CACHE_DIR:-$PWD/$build/mesa_shader_cache}

spinner=""
if [ "${TARVISH_REPEAT_SPIN:-1}" != 0 ]; then
  (while :; do :; done) &
  spinner=$!
  trap 'kill "$spinner" 2>/dev/null || true' EXIT
fi

logs=out/repeat_e2e
rm -rf "$logs"
mkdir -p "$logs"
declare -A runs=() failed=()
total_failures=0
for round in $(seq 1 "$rounds"); do
  log="$logs/round_$round.txt"
  (cd "$build" && ctest -R "$pattern" --output-on-failure -j"$jobs") >"$log" 2>&1 || true
  # One line per test: "  3/8 Test  #3: e2e_test_play ....   Passed   12.3 sec"
  round_failures=0
  while read -r name result; do
    runs[$name]=$(( ${runs[$name]:-0} + 1 ))
    if [ "$result" != Passed ]; then
      failed[$name]=$(( ${failed[$name]:-0} + 1 ))
      round_failures=$((round_failures + 1))
    fi
  done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.*[^A-Za-z*]*(\**[A-Za-z]+).*/\1 \2/p' "$log")
  [ ${#runs[@]} -gt 0 ] || { echo "no test matched '$pattern' (see $log)"; exit 1; }
  total_failures=$((total_failures + round_failures))
  echo "round $round of $rounds: $round_failures failed ($log)"
done

echo "--- $rounds rounds"
for name in $(printf '%s\n' "${!runs[@]}" | sort); do
  echo "$name: ${failed[$name]:-0} failed of ${runs[$name]}"
done
echo "failures: $total_failures"
[ "$total_failures" -eq 0 ]
