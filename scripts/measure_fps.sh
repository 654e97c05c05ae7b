#!/usr/bin/env bash
# The real game's frame rate, measured from outside: the game runs in a
# virtual X server of its own with build/bench/libswap_counter.so preloaded,
# which counts its buffer swaps. The first second after the first swap is
# start-up and is left out; the rate is taken over the SECONDS after it,
# the game standing at its start, and the game is then closed with Escape.
# A large maze's first frames are its loading screen's: TARVISH_FPS_SKIP
# leaves that many seconds out instead (1 by default).
#
#   scripts/measure_fps.sh [MAZE.png] [SECONDS]
#
# With a maze image, the game plays it from a copy of assets/ in which it
# replaces assets/mazes/maze_02.png (e.g. one written by
# build/bench/write_maze 2047 7 maze.png). Run after a build of the game and
# the benchmarks (cmake --build build --target tarvish benchmarks).
# TARVISH_GAME names another game binary to measure (another build, for
# comparing); TARVISH_FPS_ASSETS another assets folder for it (an earlier
# build's). With TARVISH_FPS_HOLD=1 the left button is held down from
# start-up on (the particles' stream). The game's CPU time (all its
# threads, the renderer's included) is given a frame, over the same seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# In an X server of its own, started the one way every test and script
# starts one (tests/support/with_xvfb.sh: a free display, no reset).
if [ -z "${TARVISH_FPS_XVFB:-}" ]; then
  export TARVISH_FPS_XVFB=1
  exec "$root/tests/support/with_xvfb.sh" -s "-screen 0 800x600x24" bash "$0" "$@"
fi
build=$(cd "$root/${TARVISH_BUILD_DIR:-build}" && pwd)
gameBinary=$(readlink -f "${TARVISH_GAME:-$build/tarvish}")
maze=${1:-}
seconds=${2:-10}
# A whole number of seconds: it goes into arithmetic, which would run any
# command written into it.
if ! [[ $seconds =~ ^[1-9][0-9]{0,4}$ ]]; then
  echo "usage: $0 [MAZE.png] [SECONDS, 1 to 99999]" >&2
  exit 2
fi
if [ -n "$maze" ]; then maze=$(readlink -f "$maze"); fi
counter=$build/bench/libswap_counter.so
if [ ! -f "$counter" ] || [ ! -x "$gameBinary" ]; then
  echo "measure_fps: build the game and the benchmarks first: cmake --build ${TARVISH_BUILD_DIR:-build} --target tarvish benchmarks" >&2
  exit 1
fi

work=$(mktemp -d /tmp/tarvish_fps_XXXXXX)
game=""
cleanup() {
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "${TARVISH_FPS_ASSETS:-$root/assets}" "$work/assets"
if [ -n "$maze" ]; then cp "$maze" "$work/assets/mazes/maze_02.png"; fi

(cd "$work" && exec env LD_PRELOAD="$counter" \
   SWAP_COUNTER_LOG="$work/swaps.txt" "$gameBinary" </dev/null >"$work/game.log" 2>&1) &
game=$!

skip=${TARVISH_FPS_SKIP:-1}
if ! [[ $skip =~ ^[1-9][0-9]{0,2}$ ]]; then
  echo "measure_fps: TARVISH_FPS_SKIP must be a whole number of seconds, 1 to 999" >&2
  exit 2
fi
# One line a second once the game draws; wait for start-up and the seconds.
lines=$((seconds + skip))
hold=${TARVISH_FPS_HOLD:-}
if [ -n "$hold" ]; then
  window=$(xdotool search --sync --name '^Tarvish Game$' | head -n 1)
  xdotool mousemove --window "$window" 400 300 mousedown 1
fi
# The game's CPU seconds (user and system, every thread) from /proc.
cpuSeconds() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$game/stat"; }
waitLines() {
  for _ in $(seq 1 $(( (seconds + 180) * 10 ))); do
    [ -f "$work/swaps.txt" ] && [ "$(wc -l <"$work/swaps.txt")" -ge "$1" ] && return
    kill -0 "$game" 2>/dev/null || { echo "measure_fps: the game ended"; cat "$work/game.log"; exit 1; }
    sleep 0.05
  done
}
waitLines "$skip"
cpuStart=$(cpuSeconds)
waitLines "$lines"
cpuEnd=$(cpuSeconds)
[ "$(wc -l <"$work/swaps.txt" 2>/dev/null || echo 0)" -ge "$lines" ] || { echo "measure_fps: too few frames"; exit 1; }

# "T s: N swaps, R per second": the rate from line SKIP to line SKIP + SECONDS.
head -n "$lines" "$work/swaps.txt" | tail -n "$((seconds + 1))" | awk -v s="$seconds" -v c="$cpuStart" -v e="$cpuEnd" -v held="${hold:+ (button held)}" '
  { t[NR] = $1; n[NR] = $3; r[NR] = $5 }
  END {
    min = r[2]; for (i = 3; i <= NR; ++i) if (r[i] < min) min = r[i];
    printf "%.1f frames/s over %.1f s after start-up (slowest second %.1f)", (n[NR] - n[1]) / (t[NR] - t[1]), t[NR] - t[1], min
    printf ", CPU %.1f ms a frame%s\n", (e - c) * 1000 / (n[NR] - n[1]), held
  }'

window=$(xdotool search --name '^Tarvish Game$' 2>/dev/null | head -n 1 || true)
if [ -n "$window" ]; then xdotool key --window "$window" Escape 2>/dev/null || true; fi
for _ in $(seq 1 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
