# Without an X server the game says why it cannot start, touches nothing it
# never made, does not claim success and exits with a failure status.
source "$(dirname "$0")/lib.sh" "$@"

cd "$REPO_ROOT"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY LD_PRELOAD="${TARVISH_GAME_PRELOAD:-}" "$GAME" </dev/null >"$LOG" 2>"$ERR" || status=$?
[ "$status" -ne 0 ] || fail "exit status 0 without a display"
[ "$status" -lt 128 ] || fail "the game crashed (status $status)"
grep -q '^Could not start the game: ' "$LOG" || fail "no line saying why"
expect_no_line "Game successfully ended"
expect_no_line "Compiling shader"
echo PASS
