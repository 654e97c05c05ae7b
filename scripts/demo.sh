#!/usr/bin/env bash
# A short demo of the game with real input, run inside an X server:
# walk, hold the left button, step through the camera modes, look round
# with the mouse, and take a screenshot after each.
# Usage: demo.sh <game> <out dir> [maze]  (the shipped maze without one; the
# moves are made for it, but any maze can be walked through them)
#
# Its pauses are frames of the game, timed at 60 a second; with
# DEMO_FRAME_COUNT naming the file a frame counter preloaded into the game
# (DEMO_PRELOAD) writes its count to, as the tests run it, they are counted.
set -uo pipefail
game=$(readlink -f "$1")
out=$(readlink -m "$2")
mkdir -p "$out"
rm -f "$out"/demo_*.png

env LD_PRELOAD="${DEMO_PRELOAD:-}" SWAP_COUNTER_NOW="${DEMO_FRAME_COUNT:-/dev/null}" \
  SWAP_COUNTER_LOG=/dev/null "$game" "${@:3}" </dev/null >"$out/demo_log.txt" 2>&1 &
pid=$!
wid=""
for _ in $(seq 1 200); do
  wid=$(xdotool search --onlyvisible --name '^Tarvish Game$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "The game ended early; see $out/demo_log.txt"; exit 1; }
  sleep 0.1
done
[ -n "$wid" ] || { echo "The game window did not appear"; kill "$pid"; exit 1; }

# The frames the game has drawn so far (with a frame counter preloaded).
frame_count() {
  local n
  n=$(tr -d ' ' <"$DEMO_FRAME_COUNT" 2>/dev/null)
  [[ $n =~ ^[0-9]+$ ]] || n=0
  echo "$n"
}
# Waits $1 frames of the game's.
frames() {
  if [ -z "${DEMO_FRAME_COUNT:-}" ]; then
    sleep "$(awk -v n="$1" 'BEGIN { print n / 60 }')"
    return
  fi
  local target=$(( $(frame_count) + $1 ))
  while [ "$(frame_count)" -lt "$target" ] && kill -0 "$pid" 2>/dev/null; do sleep 0.02; done
}

frames 30
xdotool mousemove --window "$wid" 400 300
frames 60

n=0
shot() {
  n=$((n + 1))
  local name
  name=$(printf '%s/demo_%02d_%s.png' "$out" "$n" "$1")
  import -window "$wid" "$name"
  echo "  $name"
}
hold() { xdotool keydown "$1"; frames "$2"; xdotool keyup "$1"; }

echo "Screenshots:"
# The start faces the open way: down the shipped maze's first corridor,
# the camera behind the player looking along it.
shot start
hold w 90;                                         shot walked_forward
xdotool mousedown 1; frames 72;                    shot particles
xdotool mouseup 1
xdotool key z                                      # first person, looking up the corridor
xdotool mousemove_relative -- 0 -150; frames 30;   shot first_person
xdotool key z; frames 12                           # free camera: the keys fly it
hold space 36
xdotool mousemove_relative -- 0 350; frames 12
hold s 24;                                         shot free_camera
xdotool key alt; frames 12                         # Alt: the keys walk the player again
hold w 60;                                         shot free_camera_player_walks
xdotool key z; frames 30                           # back to third person
xdotool mousemove_relative -- 0 -200; frames 18
xdotool mousedown 1; hold w 60; frames 18;         shot walking_with_particles
xdotool mouseup 1
frames 210;                                        shot particles_gone

xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; echo "The game did not end on Escape"; exit 1; fi
wait "$pid"
status=$?
echo "The game ended with status $status: $(tail -n 1 "$out/demo_log.txt")"
echo "Screenshots and the game's log are in $out/"
exit "$status"
