#!/usr/bin/env bash
# A short demo of the game with real input, run inside an X server:
# walk, turn with the mouse, step through the camera modes, hold the left
# button, and take a screenshot after each.
# Usage: demo.sh <game> <out dir> [maze]  (the shipped maze without one; the
# moves are made for it, but any maze can be walked through them)
set -uo pipefail
game=$(readlink -f "$1")
out=$(readlink -m "$2")
mkdir -p "$out"
rm -f "$out"/demo_*.png

"$game" "${@:3}" </dev/null >"$out/demo_log.txt" 2>&1 &
pid=$!
wid=""
for _ in $(seq 1 200); do
  wid=$(xdotool search --onlyvisible --name '^Tarvish Game$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "The game ended early; see $out/demo_log.txt"; exit 1; }
  sleep 0.1
done
[ -n "$wid" ] || { echo "The game window did not appear"; kill "$pid"; exit 1; }
xdotool mousemove --window "$wid" 400 300
sleep 1

n=0
shot() {
  n=$((n + 1))
  local name
  name=$(printf '%s/demo_%02d_%s.png' "$out" "$n" "$1")
  import -window "$wid" "$name"
  echo "  $name"
}
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

echo "Screenshots:"
# The shipped maze starts in a corridor running along +x; the camera starts
# looking along +z at its wall. A quarter turn to the left (the mouse moved
# about 523 pixels left) looks down the corridor.
shot start
xdotool mousemove_relative -- -262 0; sleep 0.2
xdotool mousemove_relative -- -261 -90; sleep 0.5; shot turned_down_the_corridor
hold w 1.5;                                        shot walked_forward
xdotool mousedown 1; sleep 1.2;                    shot particles
xdotool mouseup 1
xdotool key z; sleep 0.5;                          shot first_person
xdotool key z; sleep 0.2                           # free camera: the keys fly it
hold space 0.6
xdotool mousemove_relative -- 0 200; sleep 0.2
hold s 0.4;                                        shot free_camera
xdotool key alt; sleep 0.2                         # Alt: the keys walk the player again
hold w 1.0;                                        shot free_camera_player_walks
xdotool key z; sleep 0.5                           # back to third person
xdotool mousemove_relative -- 0 -200; sleep 0.3
xdotool mousedown 1; hold w 1.0; sleep 0.3;        shot walking_with_particles
xdotool mouseup 1
sleep 3.5;                                         shot particles_gone

xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; echo "The game did not end on Escape"; exit 1; fi
wait "$pid"
status=$?
echo "The game ended with status $status: $(tail -n 1 "$out/demo_log.txt")"
echo "Screenshots and the game's log are in $out/"
exit "$status"
