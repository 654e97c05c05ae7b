# Playing with real input: the maze is drawn, the mouse turns the view,
# W walks, Z steps through the camera modes, and looking up shows the sky.
# Every check waits for what it expects (up to 15 s), never a set time.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
e2e_wait_still "$WORK/start.png" 500 "the start view never came to rest"
e2e_pixel "$WORK/start.png" 400 560
read -r r g b <<<"$PIXEL"
[ "$r$g$b" != "00100" ] || fail "the start frame is the bare background"

# A tenth of the window's 480,000 pixels at the least.
xdotool mousemove_relative -- 150 0
e2e_wait_change "$WORK/start.png" "$WORK/turned.png" 48000 "turning the mouse changed too little of the view"
e2e_wait_still "$WORK/turned.png" 500 "the view did not come to rest after the turn"

xdotool keydown w
e2e_wait_change "$WORK/turned.png" "$WORK/walked.png" 9600 "walking changed too little of the view"
xdotool keyup w

for mode in first_person free_camera third_person; do
  xdotool key z
  e2e_shot "$WORK/$mode.png"
  e2e_alive || fail "the game ended in $mode"
done

# The wheel to both bounds of the field of view and back, particles on:
# every frame of the run is checked for OpenGL errors on the way out.
xdotool click --repeat 60 --delay 5 4
xdotool click --repeat 200 --delay 5 5
e2e_shot "$WORK/wide.png"
xdotool click --repeat 140 --delay 5 4
xdotool mousedown 1; xdotool mouseup 1
e2e_alive || fail "the game ended while zooming"

# First person, looking straight up out of the corridor: sky in the middle.
# The game puts the pointer back in the middle after each motion, and a
# motion past the window's edge is lost: each waits for the view to turn.
xdotool key z
e2e_wait_still "$WORK/look0.png" 0 "the first-person view never came to rest"
for step in 1 2 3; do
  xdotool mousemove_relative -- 0 -300
  e2e_wait_change "$WORK/look$((step - 1)).png" "$WORK/look$step.png" 2000 "looking up turned nothing"
  e2e_wait_still "$WORK/look$step.png" 0 "the view never came to rest while looking up"
done
sky_in_middle() {
  local r g b
  e2e_shot "$WORK/up.png"
  e2e_pixel "$WORK/up.png" 400 300
  read -r r g b <<<"$PIXEL"
  SEEN="$r $g $b"
  [ "$b" -gt 100 ] && [ "$b" -gt $((r + 30)) ]
}
e2e_until 15 "looking up does not show the sky" sky_in_middle

e2e_quit_and_check
echo PASS
