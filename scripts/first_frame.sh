#!/usr/bin/env bash
# How long the game takes from process start to its first frame, timed
# side by side with a bare window (build/bench/bare_window: the same
# 800 x 600 OpenGL window through Allegro, cleared and shown once). The two
# run in turn, RUNS times each, in one virtual X server; each run ends at
# its first buffer swap (build/bench/libswap_counter.so, preloaded). Prints
# every run, the medians and the ratio game / bare window.
#
#   scripts/first_frame.sh [--playable] [MAZE.png] [RUNS]
#
# With a maze image the game plays it (its first frame may be its loading
# screen's). With --playable the game's time is taken to its first frame of
# the world instead, the moment the level is ready to play: the game opens
# its audio right after that frame, and on a machine with no audio device
# (the script asks for none) it says so with a line, which is timed. TARVISH_GAME names another game binary (another build, to
# compare before and after); TARVISH_BUILD_DIR the build holding the bench
# tools (build by default). Run after `cmake --build build --target tarvish
# benchmarks`. The load average is printed first: the figures mean little
# on a busy machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TARVISH_FIRST_FRAME_XVFB:-}" ]; then
  export TARVISH_FIRST_FRAME_XVFB=1
  exec "$root/tests/support/with_xvfb.sh" -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
build=$(cd "$root/${TARVISH_BUILD_DIR:-build}" && pwd)
game=$(readlink -f "${TARVISH_GAME:-$build/tarvish}")
bare=$build/bench/bare_window
counter=$build/bench/libswap_counter.so
playable=""
if [ "${1:-}" = "--playable" ]; then playable=1; shift; fi
maze=${1:-}
runs=${2:-5}
if ! [[ $runs =~ ^[1-9][0-9]{0,2}$ ]]; then
  echo "usage: $0 [MAZE.png] [RUNS, 1 to 999]" >&2
  exit 2
fi
for needed in "$game" "$bare" "$counter"; do
  [ -e "$needed" ] || { echo "first_frame: $needed is missing: build the game and the benchmarks first" >&2; exit 1; }
done
mazeArgs=()
if [ -n "$maze" ]; then mazeArgs=("$(readlink -f "$maze")"); fi

work=$(mktemp -d /tmp/tarvish_first_XXXXXX)
trap 'rm -rf "$work"' EXIT
# The game reads its assets from the folder it runs in.
cp -r "$root/assets" "$work/"
# Settings of its own, none: the defaults (800 x 600).
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

# One run: seconds from just before exec to the first swap.
timeRun() {
  rm -f "$work/first.txt"
  local start=$EPOCHREALTIME
  (cd "$work" && SWAP_COUNTER_FIRST="$work/first.txt" SWAP_COUNTER_EXIT=1 \
     LD_PRELOAD="$counter" exec "$@" </dev/null >"$work/out.txt" 2>&1) || true
  if [ ! -s "$work/first.txt" ]; then
    echo "first_frame: $1 showed no frame; its output:" >&2
    cat "$work/out.txt" >&2
    exit 1
  fi
  awk -v s="$start" '{ printf "%.3f\n", $1 - s }' "$work/first.txt"
}

# One run of the game to its first frame of the world: seconds from just
# before exec to the sound's line.
timePlayable() {
  local start=$EPOCHREALTIME line="" seen=""
  exec {out}< <(cd "$work" && PULSE_SERVER=unix:/nonexistent AUDIODEV=/nonexistent \
                exec "$@" </dev/null 2>/dev/null)
  local pid=$!
  while IFS= read -r -u "$out" line; do
    if [[ $line == "Sound: no audio device"* ]]; then seen=$EPOCHREALTIME; break; fi
  done
  kill "$pid" 2>/dev/null || true
  exec {out}<&-
  wait "$pid" 2>/dev/null || true
  [ -n "$seen" ] || { echo "first_frame: $1 never said it has no audio device (is there one?)" >&2; exit 1; }
  awk -v s="$start" -v e="$seen" 'BEGIN { printf "%.3f\n", e - s }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "game: $game ${mazeArgs[*]+${mazeArgs[*]}}"
: >"$work/bare.txt"
: >"$work/game.txt"
for i in $(seq 1 "$runs"); do
  b=$(timeRun "$bare")
  if [ -n "$playable" ]; then
    g=$(timePlayable "$game" ${mazeArgs[@]+"${mazeArgs[@]}"})
  else
    g=$(timeRun "$game" ${mazeArgs[@]+"${mazeArgs[@]}"})
  fi
  echo "run $i: bare window $b s, game $g s${playable:+ (playable)}"
  echo "$b" >>"$work/bare.txt"
  echo "$g" >>"$work/game.txt"
done
b=$(median <"$work/bare.txt")
g=$(median <"$work/game.txt")
awk -v b="$b" -v g="$g" 'BEGIN { printf "median: bare window %.3f s, game %.3f s, ratio %.2f\n", b, g, g / b }'
