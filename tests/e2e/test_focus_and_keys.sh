# Input that must not act: the first pointer motion after start-up, keys
# released in another window, motion while another window has the focus
# (the game pauses then, until a click or P), and Allegro's Ctrl+Alt+End,
# which would kill the game outright.
source "$(dirname "$0")/lib.sh" "$@"
focus() { xdotool windowfocus --sync "$1"; }

echo "--- the first motion after start-up turns nothing"
# A fresh X server keeps its pointer at the screen's centre, inside the game's
# window but away from the window's centre; the game starts with it there.
E2E_LEAVE_POINTER=1 e2e_start
e2e_wait_still "$WORK/first.png" 0 "the first view never came to rest"
xdotool mousemove --window "$WID" 400 300  # a motion from (512, 384)
# The motion and a key behind it reach the game in order: once Z has changed
# the camera mode, the motion has been handled.
xdotool key z
e2e_wait_change "$WORK/first.png" "$WORK/first_person.png" 2000 "Z did not change the camera"
xdotool key z key z  # back to third person
e2e_wait_still "$WORK/moved.png" 0 "the view never came to rest after the first motion"
e2e_differ "$WORK/first.png" "$WORK/moved.png"
[ "$DIFFERING" -lt 500 ] || fail "the first motion turned the view ($DIFFERING pixels changed)"
# Later motions turn it as always: a quarter turn to the left (523 pixels at
# 0.003 radians each) looks down the start corridor, which runs along +x.
xdotool mousemove_relative -- -262 0
xdotool mousemove_relative -- -261 0
e2e_wait_change "$WORK/moved.png" "$WORK/turned.png" 2000 "a motion after the first one turned nothing"

echo "--- Ctrl+Alt+End and Ctrl+Alt+Delete do not kill the game"
xdotool key ctrl+alt+End
xdotool key ctrl+alt+Delete
xdotool key z  # handled after both: the game is still there to change its camera
e2e_wait_change "$WORK/turned.png" "$WORK/after_keys.png" 2000 "the game did not answer after Ctrl+Alt+End"
e2e_alive || fail "the game was killed by Ctrl+Alt+End or Ctrl+Alt+Delete"
xdotool key z key z  # back to third person

echo "--- losing the focus"
e2e_open_other
focus "$WID"
# The other window took the focus as it opened, which paused the game: a
# click in the window goes on (and does nothing else).
xdotool mousemove --window "$WID" 400 300 click 1

# W held in the game, released in the other window: the game must not walk on.
e2e_wait_still "$WORK/standing.png" 0 "the view never came to rest before walking"
xdotool keydown w
e2e_wait_change "$WORK/standing.png" "$WORK/walking.png" 2000 "holding W did not walk"
focus "$OTHER"
xdotool keyup w
e2e_wait_still "$WORK/unfocused.png" 0 "the game walked on after W was released in another window"
# Motion over the game's window while the other has the focus turns nothing,
# and the pointer is not kept inside the game's window.
xdotool mousemove --window "$WID" 200 200
xdotool mousemove_relative -- 150 60
xdotool mousemove 1000 700
eval "$(xdotool getmouselocation --shell)"
[ "$X" = 1000 ] && [ "$Y" = 700 ] || fail "the pointer is held in the game's window ($X, $Y)"
xdotool mousemove --window "$WID" 400 300
focus "$WID"
# Still standing, facing as before and paused, over a second of frames.
e2e_wait_frames 60
e2e_shot "$WORK/back.png"
e2e_differ "$WORK/unfocused.png" "$WORK/back.png"
[ "$DIFFERING" -lt 500 ] || fail "the view changed after the focus came back ($DIFFERING pixels): walked on or turned"
# Paused: the panel stands in the middle, and S does nothing until a click.
e2e_pixel "$WORK/back.png" $OVERLAY_MIDDLE
read -r r g b <<<"$PIXEL"
[ "$r" -lt 90 ] && [ "$g" -lt 90 ] && [ "$b" -lt 90 ] || fail "no pause panel ($r $g $b in the middle)"
xdotool click 1
e2e_wait_change "$WORK/back.png" "$WORK/resumed.png" 500 "a click did not go on playing"
e2e_wait_still "$WORK/resumed.png" 0 "the view never came to rest after the click"

# With the focus back, input works as before: walk back down the corridor.
xdotool keydown s
e2e_wait_change "$WORK/resumed.png" "$WORK/walking2.png" 2000 "holding S after the focus came back did not walk"
xdotool keyup s

e2e_quit_and_check
echo PASS
