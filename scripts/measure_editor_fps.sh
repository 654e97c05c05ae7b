#!/usr/bin/env bash
# The maze editor's frame rate while a maze is painted and panned, measured
# from outside as scripts/measure_fps.sh measures play's: the game runs in a
# virtual X server of its own with build/bench/libswap_counter.so preloaded,
# which counts its buffer swaps, and is driven with real input (xdotool).
#
#   scripts/measure_editor_fps.sh [MAZE.png] [SECONDS]
#
# MAZE.png (a copy of it is edited, never the file itself; by default a
# perfect 2047 x 2047 maze written by build/bench/write_maze) is opened with
# --edit, and the rate is taken over SECONDS (5 by default) of each of:
#   still      the whole maze shown, nothing done;
#   painting   zoomed in to 8 pixels a cell, the left button held with the
#              brush of wall while the pointer sweeps across the map, 50
#              moves a second (each cell painted is sent to the live check,
#              which runs again after it);
#   panning    the same zoom, the Right arrow held (the map scrolls 12
#              pixels a tick), then Left;
#   far pan    zoomed out to the whole maze again, dragged with the right
#              button.
# Under Xvfb the tick (60 a second) bounds the rate. Figures are reported,
# never asserted. Run after building the game and the benchmarks
# (cmake --build build --target tarvish benchmarks).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TARVISH_FPS_XVFB:-}" ]; then
  export TARVISH_FPS_XVFB=1
  exec "$root/tests/support/with_xvfb.sh" -s "-screen 0 800x600x24" bash "$0" "$@"
fi
build=$(cd "$root/${TARVISH_BUILD_DIR:-build}" && pwd)
maze=${1:-}
seconds=${2:-5}
if ! [[ $seconds =~ ^[1-9][0-9]{0,3}$ ]]; then
  echo "usage: $0 [MAZE.png] [SECONDS, 1 to 9999]" >&2
  exit 2
fi
counter=$build/bench/libswap_counter.so
if [ ! -f "$counter" ] || [ ! -x "$build/tarvish" ] || [ ! -x "$build/bench/write_maze" ]; then
  echo "measure_editor_fps: build the game and the benchmarks first: cmake --build ${TARVISH_BUILD_DIR:-build} --target tarvish benchmarks" >&2
  exit 1
fi

work=$(mktemp -d /tmp/tarvish_editor_fps_XXXXXX)
game="" sweeper=""
cleanup() {
  if [ -n "$sweeper" ]; then kill "$sweeper" 2>/dev/null || true; fi
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -n "$maze" ]; then
  cp "$maze" "$work/maze.png"
else
  "$build/bench/write_maze" 2047 7 "$work/maze.png" >/dev/null
fi
(cd "$work" && exec env LD_PRELOAD="$counter" SWAP_COUNTER_LOG="$work/swaps.txt" \
   "$build/tarvish" --edit maze.png </dev/null >"$work/game.log" 2>&1) &
game=$!

# The swap counter writes a line about once a second: "T s: N swaps, ...".
lineCount() { if [ -f "$work/swaps.txt" ]; then wc -l <"$work/swaps.txt"; else echo 0; fi; }
waitLines() {
  for _ in $(seq 1 $(( (seconds + 120) * 20 ))); do
    [ "$(lineCount)" -ge "$1" ] && return
    kill -0 "$game" 2>/dev/null || { echo "measure_editor_fps: the game ended"; cat "$work/game.log"; exit 1; }
    sleep 0.05
  done
  echo "measure_editor_fps: too few frames"
  exit 1
}
# The game's CPU seconds (user and system, every thread, the renderer's
# included) from /proc.
cpuSeconds() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$game/stat"; }
# The rate over the next SECONDS whole lines of the counter, and the CPU
# time a frame over about the same seconds.
measure() {
  local from cpuStart cpuEnd
  from=$(lineCount)
  waitLines $((from + 1))
  cpuStart=$(cpuSeconds)
  waitLines $((from + seconds + 1))
  cpuEnd=$(cpuSeconds)
  sed -n "$((from + 1))p;$((from + seconds + 1))p" "$work/swaps.txt" | awk -v what="$1" -v c="$cpuStart" -v e="$cpuEnd" '
    { t[NR] = $1; n[NR] = $3 }
    END {
      printf "%-9s %.1f frames/s over %.1f s, CPU %.1f ms a frame\n", what, (n[2] - n[1]) / (t[2] - t[1]),
        t[2] - t[1], (e - c) * 1000 / (n[2] - n[1])
    }'
}

# The pointer swept from X0 to X1 and back in steps of STEP pixels, a move
# every 20 ms as a hand moves it, by one xdotool a sweep (a process a move
# would take the game's cores from it).
sweep() {
  local moves=() x
  for x in $(seq "$1" "$3" "$2") $(seq "$2" "-$3" "$1"); do moves+=(mousemove --window "$window" "$x" 268 sleep 0.02); done
  while [ ! -e "$work/stop" ]; do xdotool "${moves[@]}"; done
}
# Ends the sweep once its xdotool has made its last move.
stopSweep() {
  touch "$work/stop"
  wait "$sweeper" 2>/dev/null || true
  sweeper=""
  rm -f "$work/stop"
}

waitLines 2
window=$(xdotool search --sync --name '^Tarvish Game$' | head -n 1)
for _ in $(seq 1 600); do grep -q '^Editing maze.png' "$work/game.log" && break; sleep 0.05; done
xdotool mousemove --window "$window" 400 268
measure still

# Zoomed in round the middle of the map, the brush of wall held down while
# the pointer sweeps to and fro across 500 pixels (about 60 cells) of a row.
xdotool key --window "$window" 1 key --window "$window" b
for _ in 1 2 3; do xdotool click --window "$window" 4; done
xdotool mousemove --window "$window" 150 268 mousedown 1
sweep 150 650 20 &
sweeper=$!
measure painting
stopSweep
xdotool mouseup 1

xdotool keydown Right
measure panning
xdotool keyup Right keydown Left
measure panning
xdotool keyup Left

xdotool key --window "$window" 0
xdotool mousemove --window "$window" 200 200 mousedown 3
sweep 200 600 10 &
sweeper=$!
measure "far pan"
stopSweep
xdotool mouseup 3
grep -E '^Editing|^New maze' "$work/game.log" || true
