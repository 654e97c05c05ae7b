# The random maze screen, with real keys only: a size and a seed typed in
# start the same maze as --random N --seed S (the same line, the same view
# at the start); Backspace rubs a digit out; the daily maze is a 51 x 51
# maze with the day's seed; the recent mazes play the last one again.
source "$(dirname "$0")/lib.sh" "$@"

# Where the world shows in both games: left of the minimap (on from the
# title screen), under the clock, over the first minute's hint.
WORLD=600x400+0+70
at_rest() {
  e2e_wait_frames 10
  e2e_wait_still "$1" 0 "the view never came to rest"
}
same_world() {
  local out status=0
  out=$(compare -metric AE -fuzz 5% "$1[$WORLD]" "$2[$WORLD]" null: 2>&1) || status=$?
  [ "$status" -le 1 ] || fail "could not compare $1 with $2: $out"
  DIFFERING=$(awk -v n="$out" 'BEGIN { printf "%d", n }')
}

echo "--- --random 15 --seed 4242, as always"
e2e_start_in "$REPO_ROOT" --random 15 --seed 4242
expect_line "Random maze 15 x 15, seed 4242"
at_rest "$WORK/bare.png"
e2e_quit_and_check

echo "--- the same from the title screen: Random maze, 15 typed, the seed typed"
e2e_start_in "$REPO_ROOT" --menu
# Start the campaign, Campaign, Random maze; its first line is the size.
xdotool key Down key Down key Return
e2e_wait_frames 3
xdotool type --delay 50 15
# The seed: 42427 typed, a 7 too many, rubbed out.
xdotool key Down
xdotool type --delay 50 42427
xdotool key BackSpace Return
expect_line "Random maze 15 x 15, seed 4242"
expect_no_line "Random maze 15 x 15, seed 42427"
at_rest "$WORK/menu.png"
same_world "$WORK/bare.png" "$WORK/menu.png"
echo "the two views differ in $DIFFERING pixels"
[ "$DIFFERING" -le 20 ] || fail "the maze from the menu does not look like --random's ($DIFFERING pixels differ)"

echo "--- the daily maze"
xdotool key Escape
e2e_wait_frames 3
xdotool key Down key Down key Down key Down key Return  # Back to the title screen
e2e_wait_frames 3
xdotool key Down key Down key Return
e2e_wait_frames 3
xdotool key End key Up key Return  # the daily maze, above Back
expect_line "re:Random maze 51 x 51, seed [0-9]+"

echo "--- the recent mazes: the daily one first, then 15 x 15 seed 4242"
xdotool key Escape
e2e_wait_frames 3
xdotool key Down key Down key Down key Down key Return
e2e_wait_frames 3
# Start the campaign, Campaign, Random maze, Open a maze image, Recent mazes.
xdotool key Down key Down key Down key Down key Return
e2e_wait_frames 3
xdotool key Down key Return
e2e_until 15 "the recent maze was not played again" e2e_lines_reach 2 "^Random maze 15 x 15, seed 4242$"
grep -qE '^random 15 4242 [0-9a-f]{16}$' "$XDG_STATE_HOME/tarvish/menu.txt" ||
  fail "the menu's state does not hold the maze: $(cat "$XDG_STATE_HOME/tarvish/menu.txt")"
xdotool key Escape
e2e_wait_frames 3
xdotool key End key Return
e2e_wait_exit 20
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"
[ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "last line is not 'Game successfully ended'"
echo PASS
