#!/usr/bin/env bash
# The game's Release build, the one players run: installs what building
# needs, then builds the game alone (no tests, no benchmarks) in FOLDER
# (default build-release), from the repository root. play.sh, install.sh
# and package.sh build through this.
# Usage: build_release.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
./scripts/setup.sh play
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTARVISH_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target tarvish
