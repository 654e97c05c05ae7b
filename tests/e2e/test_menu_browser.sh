# The maze browser, with real keys and the mouse: it opens in the working
# directory the first time, lists the folders and the PNG and JPEG images
# with the checker's verdict, refuses an image that does not read, plays
# the one chosen from a folder of three; started again elsewhere it opens in
# the folder used last; Backspace and ".." go up, Enter into a folder; a
# click on a line plays that maze. Edit a maze: the browser's new maze
# opens in the editor, and leaving it comes back to the title screen.
source "$(dirname "$0")/lib.sh" "$@"

three="$WORK/three"
mkdir -p "$three/sub" "$WORK/elsewhere"
for n in 1 2 3; do
  e2e_headless --random $((5 + 2 * n)) --seed "$n" --save "$three/maze$n.png"
  expect_status 0 "--save maze$n.png"
done
printf 'not an image' >"$three/broken.png"
printf 'not a maze either' >"$three/notes.txt"  # not listed

# Start the campaign, Campaign, Random maze, Open a maze image.
open_browser() {
  xdotool key Down key Down key Down key Return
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

echo "--- the working directory first; an image that does not read is refused"
# The pointer left where it was: out of the menu's way.
e2e_start_in "$three" --menu
open_browser
# The list: .. , sub/, broken.png (chosen: the first image), maze1.png ...
xdotool key Return
e2e_wait_frames 5
expect_no_line "Loading scene from image: $three/broken.png..."
xdotool key Down key Down key Return
expect_line "Loading scene from image: $three/maze2.png..."
expect_no_line "Random maze 9 x 9, seed 2"  # the image, not a maze made afresh
grep -qxF "folder $three" "$XDG_STATE_HOME/tarvish/menu.txt" ||
  fail "the folder used is not kept: $(cat "$XDG_STATE_HOME/tarvish/menu.txt")"
e2e_wait_frames 5
quit_from_play

echo "--- started elsewhere: the folder used last; up and back in with the keys"
e2e_start_in "$WORK/elsewhere" --menu
open_browser
xdotool key BackSpace  # up: $WORK, with three/ chosen
e2e_wait_frames 3
xdotool key Return     # back into three/
e2e_wait_frames 3
xdotool key Down key Return  # broken.png, then maze1.png
expect_line "Loading scene from image: $three/maze1.png..."
e2e_wait_frames 5
quit_from_play

echo "--- the mouse: a click on a line plays it"
e2e_start_in "$WORK/elsewhere" --menu
open_browser
# Seven lines in view (.., sub/, broken.png, maze1..3.png, Back), two of
# heading (the page, the folder), one of foot; maze3.png is the sixth.
y=$(overlay_menu_row_y 7 2 1 5)
xdotool mousemove --window "$WID" 400 $((y - 30)) sleep 0.2 mousemove --window "$WID" 400 "$y" sleep 0.2 click 1
expect_line "Loading scene from image: $three/maze3.png..."
e2e_wait_frames 5
quit_from_play

echo "--- Edit a maze: the browser's new maze opens in the editor, saved there; Escape goes back to the title"
e2e_start_in "$WORK/elsewhere" --menu
# The title's last lines: Edit a maze, Settings, Controls, Quit.
xdotool key End key Up key Up key Up key Return
e2e_wait_frames 3
# .., sub/, broken.png, maze1..3.png, the new maze, Back: End, then Up.
xdotool key End key Up key Return
expect_line "New maze $three/new_maze.png: 41 x 41 cells, not saved yet."
e2e_wait_frames 5
xdotool key ctrl+s
e2e_until 10 "the new maze was not saved" test -s "$three/new_maze.png"
[ "$(identify -format '%w x %h' "$three/new_maze.png")" = "41 x 41" ] ||
  fail "the new maze is $(identify -format '%w x %h' "$three/new_maze.png"), not 41 x 41"
xdotool key Escape  # saved: the title screen at once
e2e_wait_frames 5
# The title again: Edit a maze, and the next new maze has the next name.
xdotool key End key Up key Up key Up key Return
e2e_wait_frames 3
xdotool key End key Up key Return
expect_line "New maze $three/new_maze_2.png: 41 x 41 cells, not saved yet."
e2e_wait_frames 5
# Nothing drawn in it, nothing to lose: Escape leaves at once, and the
# next ends the game from the title's first page.
xdotool key Escape
e2e_wait_frames 3
xdotool key Escape
e2e_wait_exit 20
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the editor and the title"
[ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "last line is not 'Game successfully ended'"
echo PASS
