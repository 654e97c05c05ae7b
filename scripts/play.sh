#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and plays it from the
# repository root. Without a display it plays a short demo in a virtual X
# server instead and saves screenshots under out/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTARVISH_BENCH=OFF >/dev/null
cmake --build build-release -j"$jobs" --target tarvish

if [ -n "${DISPLAY:-}" ]; then
  exec ./build-release/tarvish
fi

echo "No display: playing the demo in a virtual X server."
mkdir -p out
./tests/support/with_xvfb.sh -s "-screen 0 800x600x24" ./scripts/demo.sh ./build-release/tarvish out
