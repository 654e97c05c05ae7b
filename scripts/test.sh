#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest inside
# a virtual X server. Extra arguments go to ctest (e.g. -R logic).
# Set TARVISH_BUILD_DIR and TARVISH_CMAKE_ARGS for another kind of build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test

build=${TARVISH_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
# shellcheck disable=SC2086
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TARVISH_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$jobs"
root=$PWD
cd "$build"
# Mesa keeps the shaders it compiled in the build folder, not in the user's
# cache: the tests leave nothing behind outside it.
export MESA_SHADER_CACHE_DIR=${MESA_SHADER_CACHE_DIR:-$PWD/mesa_shader_cache}
# One test more than there are cores: the end-to-end tests spend part of
# their time waiting on the game, and the extra one fills that time.
"$root/tests/support/with_xvfb.sh" -s "-screen 0 1024x768x24" \
  ctest --output-on-failure -j"$((jobs + 1))" "$@"
