# The real game opens its 800 x 600 window titled "Tarvish Game", prints the
# OpenGL description first, and ends on the release of Escape, not its press.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "window is ${WIDTH}x${HEIGHT}"

head -n 1 "$LOG" | grep -q '^OpenGL Version: ' || fail "first line is not the OpenGL version"
sed -n 5p "$LOG" | grep -qx -- '-\{58\}' || fail "fifth line is not the line of hyphens"
expect_line "Linking program"

xdotool keydown Escape
sleep 1
e2e_alive || fail "the game ended on the press of Escape"
xdotool keyup Escape
e2e_wait_exit 20
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"
[ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "last line"
echo PASS
