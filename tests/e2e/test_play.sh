# Playing with real input: the maze is drawn, the mouse turns the view,
# W walks, Z steps through the camera modes, and looking up shows the sky.
source "$(dirname "$0")/lib.sh" "$@"

# Share of pixels (0..1) that differ between two screenshots.
differ() { compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 | awk '{printf "%.3f", $1 / 480000}'; }
more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

e2e_start
sleep 0.5
import -window "$WID" "$WORK/start.png"
read -r r g b <<<"$(e2e_pixel "$WORK/start.png" 400 560)"
[ "$r$g$b" != "00100" ] || fail "the start frame is the bare background"

xdotool mousemove_relative -- 150 0; sleep 0.5
import -window "$WID" "$WORK/turned.png"
d=$(differ "$WORK/start.png" "$WORK/turned.png")
more_than "$d" 0.10 || fail "turning the mouse changed only $d of the view"

xdotool keydown w; sleep 1; xdotool keyup w; sleep 0.3
import -window "$WID" "$WORK/walked.png"
d=$(differ "$WORK/turned.png" "$WORK/walked.png")
more_than "$d" 0.02 || fail "walking changed only $d of the view"

for mode in first_person free_camera third_person; do
  xdotool key z; sleep 0.4
  import -window "$WID" "$WORK/$mode.png"
  e2e_alive || fail "the game ended in $mode"
done

# The wheel to both bounds of the field of view and back, particles on:
# every frame of the run is checked for OpenGL errors on the way out.
xdotool click --repeat 60 --delay 5 4; sleep 0.3
xdotool click --repeat 200 --delay 5 5; sleep 0.3
import -window "$WID" "$WORK/wide.png"
xdotool click --repeat 140 --delay 5 4
xdotool mousedown 1; sleep 0.5; xdotool mouseup 1
e2e_alive || fail "the game ended while zooming"

# First person, looking straight up out of the corridor: sky in the middle.
xdotool key z; sleep 0.3
xdotool mousemove_relative -- 0 -300; sleep 0.3
xdotool mousemove_relative -- 0 -300; sleep 0.3
xdotool mousemove_relative -- 0 -300; sleep 0.5
import -window "$WID" "$WORK/up.png"
read -r r g b <<<"$(e2e_pixel "$WORK/up.png" 400 300)"
[ "$b" -gt 100 ] && [ "$b" -gt $((r + 30)) ] || fail "looking up does not show the sky: $r $g $b"

e2e_quit_and_check
echo PASS
