# The settings screen, with real keys only: Keys, walk forward, Enter, I:
# forward is bound to I, and I walks (the first maze of the campaign won
# holding Shift and I); the settings file differs from before in that line
# alone. A key another action has is refused with a line naming both. A
# setting changed with Right is kept in its own line; the defaults come
# back with one line; the pause menu's Settings opens the same page over
# the paused game.
source "$(dirname "$0")/lib.sh" "$@"

settings="$XDG_CONFIG_HOME/tarvish/settings.ini"
e2e_headless --write-settings
expect_status 0 "--write-settings"
cp "$settings" "$WORK/before.ini"

# The title's last lines: Settings, Controls, Quit.
open_settings() {
  xdotool key End key Up key Up key Return
  e2e_wait_frames 3
}
quit_from_play() {
  xdotool key Escape
  e2e_wait_frames 3
  xdotool key End key Return
  e2e_wait_exit 20
  [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"
  [ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "last line is not 'Game successfully ended'"
}

echo "--- Keys: forward to I, and back to Z refused"
e2e_start_in "$REPO_ROOT" --menu
open_settings
# The page's last lines: Keys, Everything back to the defaults, Back.
xdotool key End key Up key Up key Return
e2e_wait_frames 3
xdotool key Return  # walk forward: press a key
e2e_wait_frames 3
xdotool key i
e2e_until 15 "forward = I was not kept" grep -qx 'forward = I, UP' "$settings"
xdotool key Down key Return  # walk back: press a key
e2e_wait_frames 3
xdotool key z
expect_line "Keys: back cannot take Z, which camera has already; keeping S / DOWN."
diff "$WORK/before.ini" "$settings" >"$WORK/keys.diff" && fail "the settings file did not change"
[ "$(grep -c '^[<>]' "$WORK/keys.diff")" = 2 ] && grep -qx '< forward = W, UP' "$WORK/keys.diff" &&
  grep -qx '> forward = I, UP' "$WORK/keys.diff" ||
  fail "the settings file differs in more than the forward line: $(cat "$WORK/keys.diff")"

echo "--- I walks: the first maze won holding Shift and I"
xdotool key Escape  # the keys page
e2e_wait_frames 3
xdotool key Escape  # the settings page
e2e_wait_frames 3
xdotool key Home key Return  # Start the campaign
expect_line "Loading scene from image: assets/packs/campaign/01-first-steps.png..."
e2e_wait_frames 5
xdotool keydown shift keydown i
expect_line "re:Reached the goal in 0:0[0-9]\.[0-9]  New best!"
xdotool keyup i keyup shift
quit_from_play
cmp -s <(diff "$WORK/before.ini" "$settings") "$WORK/keys.diff" || fail "the game's end changed the settings file"

echo "--- the pause menu's Settings: the mouse's sensitivity, one step up, in its own line"
e2e_start_in "$REPO_ROOT" --menu
xdotool key Home key Return  # Go on with the campaign: 2. Through the wall
expect_line "Loading scene from image: assets/packs/campaign/02-through-the-wall.png..."
e2e_wait_frames 5
xdotool key Escape  # the pause menu: Resume, Restart, Settings
e2e_wait_frames 3
xdotool key Down key Down key Return
e2e_wait_frames 3
xdotool key Right  # Mouse sensitivity, the first line: 0.003 to 0.0037
e2e_until 15 "the sensitivity was not kept" grep -qx 'sensitivity = 0.0037' "$settings"
[ "$(diff "$WORK/before.ini" "$settings" | grep -c '^[<>]')" = 4 ] ||
  fail "more than the two lines changed: $(diff "$WORK/before.ini" "$settings")"

echo "--- everything back to the defaults"
xdotool key End key Up key Return
e2e_until 15 "the defaults did not come back" cmp -s "$WORK/before.ini" "$settings"
xdotool key Escape  # back to the paused game, its pause menu
e2e_wait_frames 3
xdotool key End key Return  # Quit
e2e_wait_exit 20
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"
cmp -s "$WORK/before.ini" "$settings" || fail "the game's end changed the settings file: $(diff "$WORK/before.ini" "$settings")"
echo PASS
