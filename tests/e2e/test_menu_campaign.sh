# The campaign from the title screen, with real keys only: from --menu,
# Down and Enter reach the campaign's list, Enter plays its first maze, a
# run holding Shift and W wins it, and the result screen's next step (Enter)
# plays the second, which is open now; the pause menu (Escape) goes back to
# the title screen, where Escape ends the game. Started again, the
# progress is there: the list starts on the second maze, and the main
# page's first line goes on with it. A damaged progress file is said once,
# the game plays on, and it is kept aside when the next finish is saved; a
# folder in its place is never replaced.
source "$(dirname "$0")/lib.sh" "$@"

progress="$XDG_DATA_HOME/tarvish/progress.txt"
first="assets/packs/campaign/01-first-steps.png"
second="assets/packs/campaign/02-through-the-wall.png"

# Waits for the level's first frames once its line is out: keys sent while
# a level loads are let go of unheard.
level_up() {
  expect_line "Loading scene from image: $1..."
  e2e_wait_frames 5
}

# Holding Shift and W wins the first maze: a straight corridor to its goal.
win_first() {
  xdotool keydown shift keydown w
  expect_line "re:Reached the goal in 0:0[0-9]\.[0-9](  New best!)?"
  xdotool keyup w keyup shift
}

echo "--- Down and Enter reach the campaign; Enter plays its first maze"
# (The title screen flies on above the maze, so nothing waits on a still
# picture: the keys go in the order they were pressed, and each level's
# line says what was chosen.)
e2e_start_in "$REPO_ROOT" --menu
xdotool key Down key Return
e2e_wait_frames 5
expect_no_line "Loading scene from image: $first..."
xdotool key Return
level_up "$first"
[ ! -e "$progress" ] || fail "progress was kept before anything was won"
win_first
e2e_until 15 "the finish was not kept in $progress" grep -q '^tarvish campaign progress$' "$progress"
[ "$(wc -l <"$progress")" = 2 ] || fail "the progress should hold one maze: $(cat "$progress")"

echo "--- the result screen's first line plays the second maze, open now"
e2e_wait_frames 5
xdotool key Return
level_up "$second"

echo "--- the pause menu goes back to the title screen; Escape there ends the game"
xdotool key Escape
e2e_wait_frames 5
xdotool key Down key Down key Down key Down key Return  # Back to the title screen
e2e_wait_frames 5
xdotool key Escape
e2e_wait_exit 20
[ "$EXIT_STATUS" -eq 0 ] || fail "the game from the menu ended with status $EXIT_STATUS"
[ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "last line is not 'Game successfully ended'"
! grep -q '^OpenGL error' "$LOG" || fail "the run raised OpenGL errors"

echo "--- started again, the progress is there: the list starts on the second maze"
e2e_start_in "$REPO_ROOT" --menu
xdotool key Down key Return
e2e_wait_frames 5
xdotool key Return
level_up "$second"
expect_no_line "Loading scene from image: $first..."
xdotool key Escape
e2e_wait_frames 3
xdotool key Down key Down key Down key Down key Return
e2e_wait_frames 5
# The main page's first line goes on with the campaign, at the second maze.
xdotool key Home key Return
e2e_until 15 "the first line did not go on at the second maze" \
  e2e_lines_reach 2 "^Loading scene from image: $second\.\.\.$"
e2e_wait_frames 5
xdotool key Escape
e2e_wait_frames 3
xdotool key End key Return
e2e_wait_exit 20
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"

echo "--- a damaged progress file: said, played on, kept aside at the next finish"
printf 'tarvish campaign progress\nthis is not a line\n' >"$progress"
e2e_start_in "$REPO_ROOT" --menu
expect_line "Campaign progress: $progress is damaged (line 2); starting a fresh record, the old file to be kept beside it."
xdotool key Return  # Start the campaign: 1. First steps
level_up "$first"
win_first
pattern=$(printf %s "$progress" | sed 's/[.]/\\./g')
expect_line "re:Campaign progress: the old record $pattern was kept as $pattern\.damaged-[0-9]{4}-[0-9]{2}-[0-9]{2}-1\."
grep -q 'this is not a line' "$progress".damaged-*-1 || fail "the damaged file was not kept"
grep -q '^tarvish campaign progress$' "$progress" || fail "no fresh progress file"
xdotool key Escape
e2e_wait_frames 3
xdotool key End key Return
e2e_wait_exit 20
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"

echo "--- a folder where the progress goes: said, never replaced"
rm -f "$progress"
mkdir "$progress"
e2e_start_in "$REPO_ROOT" --menu
expect_line "Campaign progress: $progress could not be read (not a regular file); starting a fresh record."
xdotool key Return
level_up "$first"
win_first
expect_line "re:Campaign progress could not be saved to $pattern: it could not be read \(not a regular file\), and saving would lose it\."
[ -d "$progress" ] || fail "the folder in the progress file's place was replaced"
xdotool key Escape
e2e_wait_frames 3
xdotool key End key Return
e2e_wait_exit 20
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"
echo PASS
