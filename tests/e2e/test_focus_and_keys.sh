# Input that must not act: the first pointer motion after start-up, keys
# released in another window, motion while another window has the focus,
# and Allegro's Ctrl+Alt+End, which would kill the game outright.
source "$(dirname "$0")/lib.sh" "$@"
OTHER_WINDOW="$(dirname "$CLOSE_WINDOW")/other_window"

shot() { import -window "$WID" "$1"; }
# Pixels that differ between two screenshots, below the frame-rate line.
differ() {
  convert "$1" -crop 800x560+0+40 +repage "$WORK/a.png"
  convert "$2" -crop 800x560+0+40 +repage "$WORK/b.png"
  compare -metric AE -fuzz 5% "$WORK/a.png" "$WORK/b.png" null: 2>&1 | awk '{printf "%d", $1}'
}
# Takes screenshots into $2 until one differs from $1 by more than 2000
# pixels, for up to 10 s.
wait_for_change() {
  for _ in $(seq 1 50); do
    shot "$2"
    [ "$(differ "$1" "$2")" -gt 2000 ] && return 0
    sleep 0.2
  done
  fail "$3"
}
# Waits for the first frame: anything but the bare background.
wait_for_first_frame() {
  for _ in $(seq 1 100); do
    shot "$1"
    read -r r g b <<<"$(e2e_pixel "$1" 400 500)"
    [ "$r$g$b" != "00100" ] && [ "$r$g$b" != "000" ] && return 0
    sleep 0.1
  done
  fail "no frame was drawn"
}
focus() { xdotool windowfocus --sync "$1"; sleep 0.3; }

echo "--- the first motion after start-up turns nothing"
# A fresh X server keeps its pointer at the screen's centre, inside the game's
# window but away from the window's centre; the game starts with it there.
E2E_LEAVE_POINTER=1 e2e_start
wait_for_first_frame "$WORK/first.png"
sleep 0.5
shot "$WORK/first.png"
xdotool mousemove --window "$WID" 400 300  # a motion from (512, 384)
sleep 0.5
shot "$WORK/moved.png"
n=$(differ "$WORK/first.png" "$WORK/moved.png")
[ "$n" -lt 500 ] || fail "the first motion turned the view ($n pixels changed)"
# Later motions turn it as always: a quarter turn to the left (523 pixels at
# 0.003 radians each) looks down the start corridor, which runs along +x.
xdotool mousemove_relative -- -262 0
xdotool mousemove_relative -- -261 0
wait_for_change "$WORK/moved.png" "$WORK/turned.png" "a motion after the first one turned nothing"

echo "--- Ctrl+Alt+End and Ctrl+Alt+Delete do not kill the game"
xdotool key ctrl+alt+End
xdotool key ctrl+alt+Delete
sleep 0.5
e2e_alive || fail "the game was killed by Ctrl+Alt+End or Ctrl+Alt+Delete"

echo "--- losing the focus"
"$OTHER_WINDOW" "Other Window" &
OTHER_PID=$!
trap 'kill "$OTHER_PID" 2>/dev/null; e2e_cleanup' EXIT
OTHER=""
for _ in $(seq 1 100); do
  OTHER=$(xdotool search --onlyvisible --name '^Other Window$' 2>/dev/null | head -n 1)
  [ -n "$OTHER" ] && break
  sleep 0.1
done
[ -n "$OTHER" ] || fail "the other window did not appear"
focus "$WID"

# W held in the game, released in the other window: the game must not walk on.
shot "$WORK/standing.png"
xdotool keydown w
wait_for_change "$WORK/standing.png" "$WORK/walking.png" "holding W did not walk"
focus "$OTHER"
xdotool keyup w
sleep 0.3
shot "$WORK/unfocused.png"
# Motion over the game's window while the other has the focus turns nothing,
# and the pointer is not kept inside the game's window.
xdotool mousemove --window "$WID" 200 200
xdotool mousemove_relative -- 150 60
xdotool mousemove 1000 700
eval "$(xdotool getmouselocation --shell)"
[ "$X" = 1000 ] && [ "$Y" = 700 ] || fail "the pointer is held in the game's window ($X, $Y)"
xdotool mousemove --window "$WID" 400 300
focus "$WID"
shot "$WORK/back1.png"
sleep 1
shot "$WORK/back2.png"
n=$(differ "$WORK/back1.png" "$WORK/back2.png")
[ "$n" -lt 500 ] || fail "the game walked on after W was released in another window ($n pixels changed)"
n=$(differ "$WORK/unfocused.png" "$WORK/back1.png")
[ "$n" -lt 500 ] || fail "motion while unfocused turned the view ($n pixels changed)"

# With the focus back, input works as before: walk back down the corridor.
xdotool keydown s
wait_for_change "$WORK/back2.png" "$WORK/walking2.png" "holding S after the focus came back did not walk"
xdotool keyup s

e2e_quit_and_check
echo PASS
