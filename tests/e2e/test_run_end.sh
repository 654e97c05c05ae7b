# A run worth finishing: a goal cell in front of the start is reached by
# holding W, the result shows in a centred panel and on standard output, and
# the player stands still from then on; a maze with nothing to win says so;
# an exit ten cells away is marked by a column of light; a start facing a
# wall turns to the open corridor.
source "$(dirname "$0")/lib.sh" "$@"

mkdir -p "$WORK/levels"
# Pixels of a region WxH+X+Y of a screenshot matching an fx condition.

# A closed room, the goal right in front of the start (the camera starts
# looking along +z, down the image).
e2e_maze "$WORK/levels/goal.png" "#######" "#..R..#" "#..Y..#" "#.....#" "#######"
e2e_start_in "$WORK" levels/goal.png
xdotool keydown w
expect_line "re:Reached the goal in 0:0[0-9]\.[0-9]  New best!"
# The player stands where it won, W still held: the view comes to rest.
e2e_wait_still "$WORK/won.png" 0 "the view did not come to rest after the win"
e2e_wait_frames 30  # half a second of ticks, W held
e2e_shot "$WORK/won_later.png"
e2e_differ "$WORK/won.png" "$WORK/won_later.png"
[ "$DIFFERING" -eq 0 ] || fail "the player moved after the win"
xdotool keyup w
# The panel: a dark box in the middle with light text in it.
dark=$(e2e_count "$WORK/won.png" "$OVERLAY_RESULT_TOP" 'r < 0.35 && g < 0.35 && b < 0.35')
text=$(e2e_count "$WORK/won.png" "$OVERLAY_RESULT_TEXT" 'r > 0.7 && g > 0.7 && b > 0.7')
[ "$dark" -gt 2000 ] || fail "no dark panel in the middle ($dark dark pixels)"
[ "$text" -gt 400 ] || fail "no text in the panel ($text bright pixels)"
[ "$(grep -c '^Reached the goal' "$LOG")" = 1 ] || fail "the result was told more than once"
e2e_quit_and_check

# Another process holds the record's lock for good (a game stopped with
# Ctrl+Z in the middle of its save): the win is shown, frames and Escape go
# on, the time is kept and said to be, and the end says it could not be saved.
export XDG_DATA_HOME="$WORK/data_locked"  # a record of this case's own
mkdir -p "$XDG_DATA_HOME/tarvish"
lock_file="$XDG_DATA_HOME/tarvish/best_times.txt.lock"
exec {held}>"$lock_file"
flock -x "$held"
e2e_start_in "$WORK" levels/goal.png
xdotool keydown w
expect_line "re:Reached the goal in 0:0[0-9]\.[0-9]  New best!"
xdotool keyup w
expect_line "Best times could not be saved now: another process holds $lock_file. The time is kept and will be saved at the next chance (the next win, or when the game ends)."
e2e_wait_frames 30
e2e_quit_and_check
expect_line "Best times could not be saved to ${lock_file%.lock}: another process still holds $lock_file, so this game's unsaved time is lost."
exec {held}>&-
[ ! -e "${lock_file%.lock}" ] || fail "the record was written while another process held its lock"
export XDG_DATA_HOME="$WORK/data"

# Nothing to win: the notice, once on standard output and on the screen.
e2e_maze "$WORK/levels/closed.png" "#####" "#R..#" "#...#" "#####"
e2e_start_in "$WORK" levels/closed.png
expect_line "No exit in this maze: explore freely."
e2e_shot "$WORK/notice.png"
text=$(e2e_count "$WORK/notice.png" "$OVERLAY_NOTICE" 'r > 0.7 && g > 0.7 && b > 0.7')
[ "$text" -gt 150 ] || fail "no notice in the middle of the screen ($text bright pixels)"
e2e_quit_and_check

# A corridor along +x from the start to an exit 11 cells away; the cell
# ahead of the start (+z) is wall, so the start faces the corridor. Looking
# level down it, the light over the exit stands at the far end; the same
# corridor ending in a wall shows none.
strip() { e2e_count "$1" 10x45+395+240 'r > 0.93 && g > 0.9'; }
for end in "." "#"; do
  e2e_maze "$WORK/levels/corridor.png" "#############" "#R..........$end" "###.#########" "#############"
  e2e_start_in "$WORK" levels/corridor.png
  e2e_shot "$WORK/start.png"
  # Facing the corridor: grass straight ahead, not a wall a step away.
  e2e_pixel "$WORK/start.png" 400 200
  read -r r g b <<<"$PIXEL"
  [ "$g" -gt $((r + 20)) ] || fail "the start does not face the corridor (centre $r $g $b)"
  xdotool mousemove_relative -- 0 -262  # 0.786 radians up: level
  e2e_wait_change "$WORK/start.png" "$WORK/level.png" 20000 "the view did not turn up"
  e2e_wait_still "$WORK/level.png" 0 "the view did not come to rest"
  if [ "$end" = "." ]; then
    lit=$(strip "$WORK/level.png")
    cp "$WORK/level.png" "$WORK/marked.png"
  else
    unlit=$(strip "$WORK/level.png")
  fi
  e2e_quit_and_check
done
[ "$lit" -gt 300 ] || fail "no light over the exit ($lit bright pixels)"
[ "$unlit" -lt 50 ] || fail "light where there is no exit ($unlit bright pixels)"
echo PASS
