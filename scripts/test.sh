#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest inside
# a virtual X server. Extra arguments go to ctest (e.g. -R logic).
# Set TARVISH_BUILD_DIR and TARVISH_CMAKE_ARGS for another kind of build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

build=${TARVISH_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
# shellcheck disable=SC2086
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TARVISH_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$jobs"
cd "$build"
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  ctest --output-on-failure -j"$jobs" "$@"
