# Closing the window as a window manager does ends the game cleanly.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
"$CLOSE_WINDOW" "$WID" || fail "could not send WM_DELETE_WINDOW"
e2e_wait_exit 20
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"
[ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "last line"
echo PASS
