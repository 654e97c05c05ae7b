#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and plays it from the
# repository root. Without a display it plays a short demo in a virtual X
# server instead and saves screenshots under out/.
# Usage: play.sh [MAZE]  (a maze image to play; the shipped maze without one)
set -euo pipefail

maze=()
case "$#:${1:-}" in
  0:) ;;
  1:-h | 1:--help) echo "Usage: $0 [MAZE]"; exit 0 ;;
  1:-*) echo "Usage: $0 [MAZE] (a maze image; for the game's options run it directly)" >&2; exit 2 ;;
  1:/*) maze=("$1") ;;
  1:*) maze=("$PWD/$1") ;;  # relative to where play.sh was run, not the repository
  *) echo "Usage: $0 [MAZE]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
./scripts/build_release.sh

if [ -n "${DISPLAY:-}" ]; then
  exec ./build-release/tarvish ${maze[@]+"${maze[@]}"}
fi

echo "No display: playing the demo in a virtual X server."
mkdir -p out
./tests/support/with_xvfb.sh -s "-screen 0 800x600x24" ./scripts/demo.sh ./build-release/tarvish out ${maze[@]+"${maze[@]}"}
