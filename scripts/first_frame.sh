#!/usr/bin/env bash
# How long the game takes from process start to its first frame, timed
# side by side with a bare window (build/bench/bare_window: the same
# 800 x 600 OpenGL window through Allegro, cleared and shown once). Each
# run ends at its first buffer swap (build/bench/libswap_counter.so,
# preloaded). A round runs, in turn in one virtual X server: the bare
# window and the game with Mesa's shader cache empty (a folder of their
# own, MESA_SHADER_CACHE_DIR, new for the run: the very first start of a
# new player or after a new Mesa), then both again with a cache that an
# unmeasured run of each filled once (every later start). Prints every
# round, the medians and the ratios game / bare window, cold and warm.
#
#   scripts/first_frame.sh [--playable] [MAZE.png] [RUNS]
#
# With a maze image the game plays it (its first frame may be its loading
# screen's). With --playable the game's time is taken to its first frame of
# the world instead, the moment the level is ready to play: the game opens
# its audio right after that frame, and on a machine with no audio device
# (the script asks for none) it says so with a line, which is timed.
# TARVISH_GAME names another game binary; TARVISH_COMPARE names a second
# one (an earlier build), timed in the same rounds, cold and warm, each
# run beside the others, with the assets of TARVISH_COMPARE_ASSETS (the
# repository's by default): before and after, interleaved. TARVISH_BUILD_DIR
# names the build holding the bench tools (build by default). Run after
# `cmake --build build --target tarvish benchmarks`. The load average is
# printed first and last: the figures mean little on a busy machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TARVISH_FIRST_FRAME_XVFB:-}" ]; then
  export TARVISH_FIRST_FRAME_XVFB=1
  exec "$root/tests/support/with_xvfb.sh" -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
build=$(cd "$root/${TARVISH_BUILD_DIR:-build}" && pwd)
game=$(readlink -f "${TARVISH_GAME:-$build/tarvish}")
compare=""
if [ -n "${TARVISH_COMPARE:-}" ]; then compare=$(readlink -f "$TARVISH_COMPARE"); fi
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
for needed in "$game" "$bare" "$counter" ${compare:+"$compare"}; do
  [ -e "$needed" ] || { echo "first_frame: $needed is missing: build the game and the benchmarks first" >&2; exit 1; }
done
mazeArgs=()
if [ -n "$maze" ]; then mazeArgs=("$(readlink -f "$maze")"); fi

work=$(mktemp -d /tmp/tarvish_first_XXXXXX)
trap 'rm -rf "$work"' EXIT
# The game reads its assets from the folder it runs in: one folder for each
# game timed.
mkdir -p "$work/game" "$work/compare"
cp -r "$root/assets" "$work/game/"
if [ -n "$compare" ]; then cp -r "${TARVISH_COMPARE_ASSETS:-$root/assets}" "$work/compare/assets"; fi
# Settings of its own, none: the defaults (800 x 600).
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache

# One run in the folder $1 with the shader cache $2: seconds from just
# before exec to the first swap.
timeRun() {
  local dir=$1 cache=$2
  shift 2
  rm -f "$work/first.txt"
  local start=$EPOCHREALTIME
  (cd "$dir" && MESA_SHADER_CACHE_DIR="$cache" SWAP_COUNTER_FIRST="$work/first.txt" SWAP_COUNTER_EXIT=1 \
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
  local dir=$1 cache=$2
  shift 2
  local start=$EPOCHREALTIME line="" seen=""
  exec {out}< <(cd "$dir" && MESA_SHADER_CACHE_DIR="$cache" PULSE_SERVER=unix:/nonexistent AUDIODEV=/nonexistent \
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

# One run of the game in the folder $1 with the cache $2, either way.
timeGame() {
  if [ -n "$playable" ]; then
    timePlayable "$1" "$2" "$3" ${mazeArgs[@]+"${mazeArgs[@]}"}
  else
    timeRun "$1" "$2" "$3" ${mazeArgs[@]+"${mazeArgs[@]}"}
  fi
}

# A fresh empty cache for a cold run, and what is left of it removed after.
coldRun() {
  rm -rf "$work/cold"
  mkdir "$work/cold"
  "$@"
  rm -rf "$work/cold"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "game: $game ${mazeArgs[*]+${mazeArgs[*]}}${playable:+ (to its first frame of the world)}"
[ -z "$compare" ] || echo "compared with: $compare"
# The warm caches, filled once by a run each that is not timed.
mkdir -p "$work/warm-bare" "$work/warm-game" "$work/warm-compare"
timeRun "$work" "$work/warm-bare" "$bare" >/dev/null
timeGame "$work/game" "$work/warm-game" "$game" >/dev/null
[ -z "$compare" ] || timeGame "$work/compare" "$work/warm-compare" "$compare" >/dev/null
names=(bare-cold game-cold bare-warm game-warm)
[ -z "$compare" ] || names+=(compare-cold compare-warm)
for name in "${names[@]}"; do : >"$work/$name.txt"; done
for i in $(seq 1 "$runs"); do
  coldRun timeRun "$work" "$work/cold" "$bare" >>"$work/bare-cold.txt"
  coldRun timeGame "$work/game" "$work/cold" "$game" >>"$work/game-cold.txt"
  [ -z "$compare" ] || coldRun timeGame "$work/compare" "$work/cold" "$compare" >>"$work/compare-cold.txt"
  timeRun "$work" "$work/warm-bare" "$bare" >>"$work/bare-warm.txt"
  timeGame "$work/game" "$work/warm-game" "$game" >>"$work/game-warm.txt"
  [ -z "$compare" ] || timeGame "$work/compare" "$work/warm-compare" "$compare" >>"$work/compare-warm.txt"
  line="run $i:"
  for name in "${names[@]}"; do line+=" $name $(tail -n 1 "$work/$name.txt") s,"; done
  echo "${line%,}"
done
report() {
  local b g
  b=$(median <"$work/bare-$2.txt")
  g=$(median <"$work/$1-$2.txt")
  awk -v n="$1" -v c="$2" -v b="$b" -v g="$g" \
    'BEGIN { printf "median, %s: bare window %.3f s, %s %.3f s, ratio %.2f\n", c, b, n, g, g / b }'
}
report game cold
report game warm
if [ -n "$compare" ]; then
  report compare cold
  report compare warm
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
