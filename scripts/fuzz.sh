#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (60 s by
# default) from its seed corpus. A crash leaves its input under out/fuzz/
# and makes this script fail; turn each such input into a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
seconds=${1:-60}

CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc 2>/dev/null || echo 2)"

mkdir -p out/fuzz
status=0
for target in maze_scan maze_check model_import image_decode; do
  seeds=fuzz/corpus/${target%%_*}
  [ "$target" = model_import ] && seeds=fuzz/corpus/obj
  work=$(mktemp -d)
  cp "$seeds"/* "$work"/
  echo "=== ${target}_fuzzer for ${seconds} s ==="
  # Leak checking is on for every target; the suppressions are those of the
  # sanitizer build (the system's libraries and Assimp's own leaks).
  if ! ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
       ./build-fuzz/${target}_fuzzer "$work" -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=out/fuzz/${target}- \
       2>&1 | grep -E '^(#[0-9]+ +DONE|==[0-9]+==|SUMMARY|stat::number_of_executed_units|Done)' ; then
    :
  fi
  if ls out/fuzz/${target}-* >/dev/null 2>&1; then
    echo "${target}_fuzzer found a crash: $(ls out/fuzz/${target}-*)"
    status=1
  fi
  rm -rf "$work"
done
exit $status
