# Playing a random maze with real input: the line with its seed; N does
# nothing before an escape; the escape is timed and kept among the best
# times like any maze's; then N, pressed twice at once, plays the next
# seed's maze once, the run afresh, which is escaped in turn. The moves are
# made for the 5 x 5 mazes of seeds 2 and 3, which `--save` shows as:
#
#   seed 2: #####   seed 3: #####
#           #R..#           #R..#
#           #.#.#           #.###
#           #.#.#           #...#
#           ###.#           ###.#
#
# Each stretch of corridor is walked with one key held until the minimap
# shows the player at its end: the camera, behind the player, looks along
# +z (down the picture), so W walks down and A to the right.
source "$(dirname "$0")/lib.sh" "$@"

best="$XDG_DATA_HOME/tarvish/best_times.txt"

# Where the player is on the minimap (M), from a screenshot: the left and
# top pixel of its orange dot and heading line, counted from the map's
# top-left corner, or "-1 -1" when it is not on the map. A 5 x 5 maze's map
# is 60 pixels a side, 12 a cell; the dot is 3 pixels across, centred on the
# player.
player_on_map() {
  local box
  box=$(convert "$1" -crop "$(overlay_small_map 5 5)" +repage -fuzz 8% -fill black +opaque 'rgb(255,120,0)' \
    -format '%@' info:)
  case "$box" in
    0x0*|"") echo "-1 -1" ;;
    *) sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$/\1 \2/' <<<"$box" ;;
  esac
}

# Holds key $1 until the player's dot on the map has its left edge ($2 = x)
# or top edge ($2 = y) at pixel $3 or beyond. A frame drawn late can only
# make the wait longer, never end it early.
walk_until() {
  xdotool keydown "$1"
  e2e_until 30 "holding $1, the player did not get to $2 = $3 on the map" walked_to "$2" "$3"
  xdotool keyup "$1"
}
walked_to() {
  local x y
  e2e_shot "$WORK/walking.png"
  read -r x y <<<"$(player_on_map "$WORK/walking.png")"
  SEEN="it is at $x, $y"
  if [ "$1" = x ]; then [ "$x" -ge "$2" ]; else [ "$y" -ge "$2" ]; fi
}

# A screenshot into $1 in which the minimap shows the player in the start
# room.
player_at_start() {
  local at
  e2e_shot "$1"
  at=$(player_on_map "$1")
  SEEN="it is at $at"
  [ "$at" = "17 17" ]
}

e2e_start_in "$WORK" --random 5 --seed 2
expect_line "Random maze 5 x 5, seed 2"
# M: the minimap, where the player shows in the start room.
xdotool key m
e2e_until 15 "the minimap does not show the player in the start room" player_at_start "$WORK/map.png"

# N before the escape, then Z (first person): once the view has changed,
# both keys were handled, in order, and N started nothing. Z twice more is
# the camera behind the player again.
e2e_shot "$WORK/third_person.png"
xdotool key n
xdotool key z
e2e_wait_change "$WORK/third_person.png" "$WORK/first_person.png" 20000 "Z did not change the camera"
[ "$(grep -c '^Random maze' "$LOG")" = 1 ] || fail "N started another maze before an escape"
xdotool key z
xdotool key z
e2e_wait_same "$WORK/third_person.png" "$WORK/third_person_again.png" 2000 "Z did not come round to the camera behind the player"

# Seed 2: right along the top corridor to the room at its end, (3, 1),
# whose left edge is at pixel 36 of the map (the player stops 1.35 short
# of the wall, its dot's left edge then at 44 or 45), then down and out.
walk_until a x 43
xdotool keydown w
expect_lines 1 '^Escaped in [0-9]+:[0-9]{2}\.[0-9]  New best!$'
xdotool keyup w
[ "$(grep -c '^tarvish best times$' "$best")" = 1 ] && [ "$(wc -l <"$best")" = 2 ] ||
  fail "the random maze's best time was not kept"

# N twice at once: the next seed's maze, built as at start-up, once, and
# whole. The first N asks for it and the game loads it between events; the
# second, read during that load or after it (the new run not yet won),
# starts nothing. Run inside the first one's load, it would tell seed 4
# too and leave an empty level, with nothing to win.
xdotool key --delay 0 n n
expect_line "Random maze 5 x 5, seed 3"
# Whole: the minimap shows the player in the start room, and the world is
# drawn round it: floor and walls (neither sky nor the player's blue-grey,
# nor the loading screen's dark blue) fill most of the window's middle
# quarter.
next_maze_whole() {
  local world
  expect_no_line "Random maze 5 x 5, seed 4"
  expect_no_line "No exit in this maze"
  player_at_start "$1" || return 1
  world=$(e2e_count "$1" 400x300+200+150 'r > b + 0.15 || g > b + 0.15')
  SEEN="$world pixels of floor and walls in the middle"
  [ "$world" -gt 60000 ]
}
e2e_until 15 "the next maze is not whole" next_maze_whole "$WORK/next.png"
# The view to come back to, the camera behind the player at the start: the
# first frame of the new maze can show it from where the camera stood in
# the last one, until the next tick moves the camera.
e2e_wait_frames 2
e2e_wait_still "$WORK/next.png" 0 "the next maze's view never came to rest"
# Z behind both: once the view has changed, the second N has been handled.
# Z twice more is the camera behind the player again, for the walk.
xdotool key z
e2e_wait_change "$WORK/next.png" "$WORK/next_first_person.png" 20000 "Z did not change the camera in the next maze"
[ "$(grep -c '^Random maze 5 x 5, seed 3$' "$LOG")" = 1 ] || fail "the next maze was told more than once"
expect_no_line "Random maze 5 x 5, seed 4"
expect_no_line "No exit in this maze"
[ "$(grep -c '^Time taken to create scene array' "$LOG")" = 2 ] || fail "the next maze was not built"
xdotool key z
xdotool key z
e2e_wait_same "$WORK/next.png" "$WORK/next_again.png" 2000 "Z did not come round to the camera behind the player in the next maze"

# Seed 3: down, right along the bottom corridor, down and out; the clock
# ran afresh (a new maze: a new best of its own).
walk_until w y 43
walk_until a x 43
xdotool keydown w
expect_lines 2 '^Escaped in [0-9]+:[0-9]{2}\.[0-9]  New best!$'
xdotool keyup w
[ "$(grep -c '^Escaped in' "$LOG")" = 2 ] || fail "the escapes were not told once each"
[ "$(wc -l <"$best")" = 3 ] || fail "the second maze's best time was not kept beside the first"

xdotool key n
expect_line "Random maze 5 x 5, seed 4"
e2e_quit_and_check
echo PASS
