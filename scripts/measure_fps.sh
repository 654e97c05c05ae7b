#!/usr/bin/env bash
# The real game's frame rate, measured from outside: the game runs in a
# virtual X server of its own with build/bench/libswap_counter.so preloaded,
# which counts its buffer swaps. The first second after the first swap is
# start-up and is left out; the rate is taken over the SECONDS after it,
# the game standing at its start, and the game is then closed with Escape.
#
#   scripts/measure_fps.sh [MAZE.png] [SECONDS]
#
# With a maze image, the game plays it from a copy of assets/ in which it
# replaces assets/mazes/maze_02.png (e.g. one written by
# build/bench/write_maze 2047 7 maze.png). Run after a build. TARVISH_GAME
# names another game binary to measure (another build, for comparing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$root/${TARVISH_BUILD_DIR:-build}" && pwd)
gameBinary=$(readlink -f "${TARVISH_GAME:-$build/tarvish}")
maze=${1:-}
seconds=${2:-10}
[ -n "$maze" ] && maze=$(readlink -f "$maze")

work=$(mktemp -d /tmp/tarvish_fps_XXXXXX)
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$root/assets" "$work/"
[ -n "$maze" ] && cp "$maze" "$work/assets/mazes/maze_02.png"

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "measure_fps: no X server"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

(cd "$work" && exec env LD_PRELOAD="$build/bench/libswap_counter.so" \
   SWAP_COUNTER_LOG="$work/swaps.txt" "$gameBinary" </dev/null >"$work/game.log" 2>&1) &
game=$!

# One line a second once the game draws; wait for start-up and the seconds.
lines=$((seconds + 1))
for _ in $(seq 1 $(( (seconds + 180) * 10 ))); do
  [ -f "$work/swaps.txt" ] && [ "$(wc -l <"$work/swaps.txt")" -ge "$lines" ] && break
  kill -0 "$game" 2>/dev/null || { echo "measure_fps: the game ended"; cat "$work/game.log"; exit 1; }
  sleep 0.1
done
[ "$(wc -l <"$work/swaps.txt" 2>/dev/null || echo 0)" -ge "$lines" ] || { echo "measure_fps: too few frames"; exit 1; }

# "T s: N swaps, R per second": the rate from line 1 to line SECONDS + 1.
head -n "$lines" "$work/swaps.txt" | awk -v s="$seconds" '
  { t[NR] = $1; n[NR] = $3; r[NR] = $5 }
  END {
    min = r[2]; for (i = 3; i <= NR; ++i) if (r[i] < min) min = r[i];
    printf "%.1f frames/s over %.1f s after start-up (slowest second %.1f)\n",
           (n[NR] - n[1]) / (t[NR] - t[1]), t[NR] - t[1], min
  }'

window=$(xdotool search --name '^Tarvish Game$' 2>/dev/null | head -n 1 || true)
[ -n "$window" ] && xdotool key --window "$window" Escape 2>/dev/null
for _ in $(seq 1 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
