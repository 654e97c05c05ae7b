# The maze editor with real keys and the mouse: a new maze drawn and saved
# is the maze a fixture of the same cells is, byte for byte, and undone
# back to the start saves the new maze's bytes again; --check finds it
# playable in the steps the editor said; the checker's marks on screen; a
# practice run from the pointer keeps nothing and a playtest from the start
# keeps its best time and run file, each coming back to the editor as it
# was; E from play, a save over the maze played reloads it; near misses
# mended as --fix mends them, a maze saved unedited keeps every pixel; and
# what cannot be opened is said before any window.
# CTest shards: 2
source "$(dirname "$0")/lib.sh" "$@"

# The fixture: rows of letters written by libpng as it writes by default,
# not by the game.
fixture() { "$MAKE_FIXTURE" maze-rows "$@" || fail "could not make the fixture $1"; }
# A click, and a drag with the left button, on cells of a WIDTH x HEIGHT maze.
click_cell() {
  xdotool mousemove --window "$WID" $(editor_cell "$1" "$2" "$3" "$4") click 1
}
drag_cells() {
  xdotool mousemove --window "$WID" $(editor_cell "$1" "$2" "$3" "$4") mousedown 1 \
    mousemove --window "$WID" $(editor_cell "$1" "$2" "$5" "$6") mouseup 1
}
# The pixel in the middle of a cell, in a screenshot, against a colour of the
# checker's picture (src/world/MazeCheckPicture.h), within 2 on each channel.
cell_is() {
  local r g b
  e2e_pixel "$1" $(editor_cell "$2" "$3" "$4" "$5")
  read -r r g b <<<"$PIXEL"
  SEEN="cell ($4, $5) is $r $g $b"
  [ $((r - $6)) -ge -2 ] && [ $((r - $6)) -le 2 ] && [ $((g - $7)) -ge -2 ] && [ $((g - $7)) -le 2 ] &&
    [ $((b - $8)) -ge -2 ] && [ $((b - $8)) -le 2 ]
}
shows() {
  local shot="$WORK/shows.png"
  e2e_shot "$shot"
  cell_is "$shot" "$@"
}

if e2e_case "a new maze drawn with the mouse and keys, saved, undone and checked"; then
  maze="$WORK/new maze.png"
  e2e_start_in "$WORK" --edit "$maze" --size 16 12
  expect_line "New maze $maze: 16 x 12 cells, not saved yet."
  # The new maze: wall round floor, in the picture's grey and light grey.
  e2e_until 15 "the new maze is not shown" shows 16 12 0 0 40 40 40
  e2e_until 15 "the new maze's floor is not shown" shows 16 12 5 5 235 235 235
  # 1 wall, F fill: the inside walled up.
  xdotool mousemove --window "$WID" $(editor_cell 16 12 5 5) key 1 key f click 1
  # 2 floor, L line: a corridor along row 1 and down column 14.
  xdotool key 2 key l
  drag_cells 16 12 1 1 14 1
  drag_cells 16 12 14 1 14 10
  # The tool bar's rectangle with the mouse: a room's outline of floor.
  xdotool mousemove --window "$WID" $(editor_button 7) click 1
  drag_cells 16 12 1 1 6 6
  # Water with the brush, the start with Space at the pointer, the goal.
  xdotool key 3 key b
  click_cell 16 12 2 1
  xdotool key 4 mousemove --window "$WID" $(editor_cell 16 12 1 1) key space
  xdotool key 5
  click_cell 16 12 14 10
  xdotool mousemove --window "$WID" $(editor_cell 16 12 9 8) key ctrl+s
  expect_line "Saved $maze: 16 x 12 cells."
  expect_line "re:Checked as saved: Verdict: playable\. Way out: [0-9]+ steps from the start to the goal \(14, 10\)\. Out of reach: none\."
  fixture "$WORK/drawn.png" \
    "################" \
    "#RB............#" \
    "#.####.#######.#" \
    "#.####.#######.#" \
    "#.####.#######.#" \
    "#.####.#######.#" \
    "#......#######.#" \
    "##############.#" \
    "##############.#" \
    "##############.#" \
    "##############Y#" \
    "################"
  cmp "$WORK/drawn.png" "$maze" || fail "the maze saved is not the fixture of the cells drawn"
  steps=$(grep -oE '^Checked as saved: .* Way out: [0-9]+ steps' "$LOG" | grep -oE '[0-9]+ steps$' | grep -oE '[0-9]+')
  # The checker's marks: the path's band through the corridor, the goal's
  # green frame, the start's yellow ring; a wall beside them.
  e2e_wait_still "$WORK/drawn_shot.png" 0 "the editor did not settle"
  cell_is "$WORK/drawn_shot.png" 16 12 8 1 0 190 255 || fail "no path through the corridor: $SEEN"
  cell_is "$WORK/drawn_shot.png" 16 12 9 8 40 40 40 || fail "the wall under the pointer: $SEEN"
  e2e_pixel "$WORK/drawn_shot.png" $(($(editor_cell 16 12 14 10 | cut -d' ' -f1) - 15)) $(editor_cell 16 12 14 10 | cut -d' ' -f2)
  [ "$PIXEL" = "0 200 0" ] || fail "no green frame round the goal: $PIXEL"
  e2e_pixel "$WORK/drawn_shot.png" $(($(editor_cell 16 12 1 1 | cut -d' ' -f1) - 10)) $(editor_cell 16 12 1 1 | cut -d' ' -f2)
  [ "$PIXEL" = "255 220 0" ] || fail "no yellow ring in the start: $PIXEL"

  # Back to the start: the seven steps undone, and an eighth that finds
  # nothing; saved, the new maze's bytes.
  for _ in 1 2 3 4 5 6 7 8; do xdotool key ctrl+z; done
  xdotool key ctrl+s
  expect_lines 2 "^Saved "
  floor="#..............#"
  fixture "$WORK/blank.png" "################" "$floor" "$floor" "$floor" "$floor" "$floor" "$floor" \
    "$floor" "$floor" "$floor" "$floor" "################"
  cmp "$WORK/blank.png" "$maze" || fail "undone to the start, the maze saved is not the new maze"
  # And redone, the drawn maze's.
  for _ in 1 2 3 4 5 6 7; do xdotool key ctrl+y; done
  xdotool key ctrl+s
  expect_lines 3 "^Saved "
  cmp "$WORK/drawn.png" "$maze" || fail "redone, the maze saved is not the one drawn"
  e2e_quit_and_check

  # --check on it: playable, the goal in the steps the editor said.
  status=0
  env -u DISPLAY "$GAME" --check "$maze" >"$WORK/check.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "--check on the editor's maze: status $status: $(cat "$WORK/check.txt")"
  grep -qxF "Goals: one goal cell, (14, 10), $steps steps from the start." "$WORK/check.txt" ||
    fail "--check does not find the goal $steps steps away: $(grep '^Goals' "$WORK/check.txt")"
  grep -qxF "Verdict: playable." "$WORK/check.txt" || fail "--check's verdict: $(grep Verdict "$WORK/check.txt")"
fi

if e2e_case "a practice run keeps nothing, a run from the start keeps its best, each back to the editor as it was"; then
  fixture "$WORK/corridor.png" "###########" "#R.......Y#" "###########"
  e2e_start_in "$WORK" --edit corridor.png
  expect_line "Editing corridor.png: 11 x 3 cells."
  expect_line "Best times: $XDG_DATA_HOME/tarvish/best_times.txt does not exist yet; starting a fresh record."
  # From (3, 1): the longer way is toward the goal, which the player faces.
  xdotool mousemove --window "$WID" $(editor_cell 11 3 3 1)
  e2e_wait_still "$WORK/editor.png" 0 "the editor did not settle"
  xdotool key F6
  expect_line "Practice from (3, 1): no best time and no run file are kept."
  e2e_wait_change "$WORK/editor.png" "$WORK/practice.png" 10000 "the practice run is not drawn"
  xdotool keydown shift keydown w
  expect_line "re:Practice: goal in 0:0[0-9]\.[0-9] \(not kept\)\."
  xdotool keyup w keyup shift
  # F6 again: the editor as it was, the pointer over the same cell.
  xdotool key F6
  e2e_wait_same "$WORK/editor.png" "$WORK/back.png" 0 "the editor did not come back as it was after practice"
  [ ! -e "$XDG_DATA_HOME/tarvish/best_times.txt" ] || fail "a practice run kept a best time"
  [ -z "$(find "$XDG_DATA_HOME" -name '*.tvr' 2>/dev/null)" ] || fail "a practice run kept a run file"
  expect_no_line "Reached the goal in"

  # F5: from the start, a run as any other.
  xdotool key F5
  e2e_wait_change "$WORK/editor.png" "$WORK/run.png" 10000 "the run from the start is not drawn"
  xdotool keydown shift keydown w
  expect_line "re:Reached the goal in 0:0[0-9]\.[0-9]  New best!"
  xdotool keyup w keyup shift
  runs_kept() { [ -n "$(find "$XDG_DATA_HOME/tarvish/runs" -name last.tvr 2>/dev/null)" ]; }
  e2e_until 15 "the run from the start kept no run file" runs_kept
  [ "$(wc -l <"$XDG_DATA_HOME/tarvish/best_times.txt")" = 2 ] || fail "the run's best time was not kept"
  # Escape, let go: the editor again, not the game's end.
  xdotool keydown Escape sleep 0.1 keyup Escape
  e2e_wait_same "$WORK/editor.png" "$WORK/back_again.png" 0 "the editor did not come back as it was after the run"
  e2e_alive || fail "Escape in a playtest ended the game"
  e2e_quit_and_check
fi

if e2e_case "E opens the maze played; a save over it reloads it in play"; then
  fixture "$WORK/played.png" "#######" "#R....." "#######"
  e2e_start_in "$WORK" played.png
  xdotool key e
  expect_line "Editing played.png: 7 x 3 cells."
  e2e_until 15 "the editor is not shown" shows 7 3 0 0 40 40 40
  xdotool key 5
  click_cell 7 3 3 1
  xdotool key ctrl+s
  expect_line "Saved played.png: 7 x 3 cells."
  fixture "$WORK/goal.png" "#######" "#R.Y..." "#######"
  cmp "$WORK/goal.png" "$WORK/played.png" || fail "the save is not the maze painted"
  xdotool keydown Escape sleep 0.1 keyup Escape
  expect_line "Reloaded played.png"
  e2e_alive || fail "leaving the editor ended the game"
  # Played as saved: walking on from the start meets the goal painted, two
  # cells before the exit that was the maze's only way out.
  xdotool keydown w
  expect_line "re:(Reached the goal|Escaped) in .*"
  xdotool keyup w
  grep -q "^Reached the goal in " "$LOG" || fail "the reloaded maze has no goal: $(grep -E '^Escaped in ' "$LOG")"
  e2e_quit_and_check
fi

if e2e_case "near misses mended as --fix mends them; a maze saved unedited keeps every pixel"; then
  e2e_maze "$WORK/near.png" "#######" "#Rr.w.#" "#.gb.h#" "#..k..#" "#######"
  cp "$WORK/near.png" "$WORK/original.png"
  e2e_start_in "$WORK" --edit near.png
  expect_line "Editing near.png: 7 x 5 cells."
  xdotool key ctrl+s
  expect_line "Saved near.png: 7 x 5 cells."
  # Every colour as it was; the alpha of (5, 2), 128, is 255 now (a maze
  # is saved opaque, and the game ignores alpha).
  convert "$WORK/original.png" -alpha off "$WORK/original_rgb.png" || fail "could not read the original"
  out=$(compare -metric AE "$WORK/original_rgb.png" "$WORK/near.png" null: 2>&1) || true
  [ "$out" = 0 ] || fail "saved unedited, $out pixels changed colour"
  identify -format '%[channels]' "$WORK/near.png" | grep -qx 'srgb' || fail "the maze is not saved as plain RGB"
  # M: what --check --fix writes, byte for byte.
  xdotool key m ctrl+s
  expect_lines 2 "^Saved near.png"
  e2e_quit_and_check
  env -u DISPLAY "$GAME" --check "$WORK/original.png" --fix "$WORK/fixed.png" >"$WORK/fix.txt" 2>&1 || true
  cmp "$WORK/fixed.png" "$WORK/near.png" || fail "the mended maze is not what --fix writes: $(cat "$WORK/fix.txt")"
fi

if e2e_case "what cannot be opened is said before any window"; then
  "$MAKE_FIXTURE" truncated-png "$WORK/cut.png" 16 16 || fail "no fixture"
  e2e_headless --edit "$WORK/cut.png"
  expect_status 2 "a maze cut short"
  grep -q "^tarvish: maze image $WORK/cut.png: the file is cut short" "$ERR" || fail "no line for the maze cut short: $(cat "$ERR")"
  e2e_headless --edit "$WORK"
  expect_status 2 "a folder"
  grep -q "^tarvish: maze image $WORK: " "$ERR" || fail "no line for a folder: $(cat "$ERR")"
  fixture "$WORK/there.png" "###" "#R#" "###"
  e2e_headless --edit "$WORK/there.png" --size 9 9
  expect_status 2 "--size over a maze that is there"
  expect_error_line "tarvish: option '--size' makes a new maze, and $WORK/there.png is there already"
  e2e_headless --edit "$WORK/new.png" --size 2 9
  expect_status 2 "a size too small"
  grep -q "^tarvish: option '--size' 2 9: each side must be at least 3 cells" "$ERR" || fail "no line for the size: $(cat "$ERR")"
  [ ! -e "$WORK/new.png" ] || fail "a maze was written"
fi

e2e_cases_done
