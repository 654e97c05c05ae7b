#!/usr/bin/env bash
# Ten minutes of the real game under the demo's input, replayed into its
# event queue: reports ticks per second and resident memory every 5 s and
# fails unless both hold steady after the first minute (at least 57 ticks a
# second: run it on a quiet machine).
# Usage: scripts/soak.sh [seconds, default 600]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target soak
./tests/support/with_xvfb.sh -s "-screen 0 1024x768x24" ./build/tests/soak "${1:-600}" 60 57
