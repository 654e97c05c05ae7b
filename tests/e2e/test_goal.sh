# The goal: a tiny maze with an exit is escaped; the time is printed, a new
# best is kept in the user's data folder, R runs again, and M shows the
# minimap in the top-right corner. A damaged best-times file is kept aside
# under a name of its own.
source "$(dirname "$0")/lib.sh" "$@"

mkdir -p "$WORK/levels"
# A corridor from the start at (1, 1) out through the exit at (5, 1).
python3 "$E2E_DIR/maze_png.py" "$WORK/levels/tiny.png" "######" "#R...." "######" || fail "no maze made"
best="$XDG_DATA_HOME/tarvish/best_times.txt"

# The cell ahead of the start along +z is a wall, so the run starts facing
# the open way: along the corridor, +x, toward the exit.

e2e_start_in "$WORK" levels/tiny.png
expect_line "Best times: $best does not exist yet; starting a fresh record."
xdotool keydown shift keydown w
expect_line "re:Escaped in 0:0[0-9]\.[0-9]  New best!"
xdotool keyup w keyup shift
[ "$(grep -c '^Escaped in' "$LOG")" = 1 ] || fail "the escape was told more than once"
grep -qE '^tarvish best times$' "$best" || fail "no best times file"
[ "$(wc -l < "$best")" = 2 ] || fail "the best times file should hold one maze"
e2e_shot "$WORK/escaped.png"

# R: back at the start, the clock at zero; walking (not running) is slower:
# an escape, but no new best.
xdotool key r  # handled before the keys behind it
xdotool keydown w
expect_line "re:Escaped in 0:0[3-9]\.[0-9]"
xdotool keyup w
[ "$(grep -c '^Escaped in' "$LOG")" = 2 ] || fail "the second run's escape was not told"
grep -q "New best" <(grep '^Escaped in' "$LOG" | tail -n 1) && fail "a slower run was a new best"

# M: the minimap in the top-right corner, 6 x 3 cells: the wall cell (5, 0)
# dark, the exit (5, 1) yellow.
minimap_shown() {
  local r g b er eg eb
  e2e_shot "$WORK/minimap.png"
  e2e_pixel "$WORK/minimap.png" $(overlay_small_map_cell 6 5 0)
  read -r r g b <<<"$PIXEL"
  e2e_pixel "$WORK/minimap.png" $(overlay_small_map_cell 6 5 1)
  read -r er eg eb <<<"$PIXEL"
  SEEN="wall $r $g $b, exit $er $eg $eb"
  [ "$r" -lt 90 ] && [ "$g" -lt 90 ] && [ "$er" -gt 200 ] && [ "$eg" -gt 170 ] && [ "$eb" -lt 80 ]
}
xdotool key m
e2e_until 15 "no minimap" minimap_shown
e2e_quit_and_check

# A damaged record: said once, set aside when the next best is kept.
printf 'tarvish best times\nthis is not a line\n' > "$best"
e2e_start_in "$WORK" levels/tiny.png
expect_line "Best times: $best is damaged (line 2); starting a fresh record, the old file to be kept beside it."
xdotool keydown shift keydown w
expect_line "re:Escaped in 0:0[0-9]\.[0-9]  New best!"
xdotool keyup w keyup shift
pattern=$(printf %s "$best" | sed 's/[.]/\\./g')
expect_line "re:Best times: the old record $pattern was kept as $pattern\.damaged-[0-9]{4}-[0-9]{2}-[0-9]{2}-1\."
grep -q 'this is not a line' "$best".damaged-*-1 || fail "the damaged file was not kept"
e2e_quit_and_check
echo PASS
