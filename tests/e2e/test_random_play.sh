# Playing a random maze with real input: the line with its seed; N does
# nothing before an escape; the escape is timed and kept among the best
# times like any maze's; then N plays the next seed's maze, the run afresh,
# which is escaped in turn. The moves are made for the 5 x 5 mazes of seeds
# 2 and 3, which `--save` shows as:
#
#   seed 2: #####   seed 3: #####
#           #R..#           #R..#
#           #.#.#           #.###
#           #.#.#           #...#
#           ###.#           ###.#
#
# Each stretch of corridor is walked with one key held until the view comes
# to rest against the wall at its end. The camera, behind the player, looks
# along +z (down the picture): W walks down, A to the right.
source "$(dirname "$0")/lib.sh" "$@"

best="$XDG_DATA_HOME/tarvish/best_times.txt"

# Pixels that differ between two screenshots seen at a tenth of their size
# (below the overlay's lines). Pushing against a wall the player still
# drifts a hair along it (the game's quarter turn is 1.57, not pi/2, so a
# step to the side has a sliver of forward in it), which shifts the grass a
# pixel here and there; at a tenth of the size that averages away, while a
# step of walking changes most of the picture.
coarse_differ() {
  convert "$1" -crop 800x530+0+70 +repage -scale 10% "$WORK/coarse_a.png"
  convert "$2" -crop 800x530+0+70 +repage -scale 10% "$WORK/coarse_b.png"
  compare -metric AE -fuzz 5% "$WORK/coarse_a.png" "$WORK/coarse_b.png" null: 2>&1 |
    awk '{ printf "%d", $1 }'
}

# Holds a key until the view, having moved, comes to rest against a wall.
walk_until_stopped() {
  local n moved=""
  e2e_shot "$WORK/walk_before.png"
  xdotool keydown "$1"
  for _ in $(seq 1 75); do
    sleep 0.2
    e2e_shot "$WORK/walk_now.png"
    n=$(coarse_differ "$WORK/walk_before.png" "$WORK/walk_now.png")
    if [ -z "$moved" ]; then
      [ "$n" -gt 1000 ] && moved=1
    elif [ "$n" -le 100 ]; then
      xdotool keyup "$1"
      return 0
    fi
    cp "$WORK/walk_now.png" "$WORK/walk_before.png"
  done
  xdotool keyup "$1"
  [ -n "$moved" ] || fail "holding $1 did not move the view"
  fail "holding $1, the view did not come to rest ($n pixels still changing)"
}

e2e_start_in "$WORK" --random 5 --seed 2
expect_line "Random maze 5 x 5, seed 2"

# Waits up to 15 s for the count of lines matching $1 to reach $2.
expect_count() {
  for _ in $(seq 1 150); do
    [ "$(grep -cE -- "$1" "$LOG")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "fewer than $2 lines match $1"
}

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

# Seed 2: right along the top corridor, then down and out.
walk_until_stopped a
xdotool keydown w
expect_line "re:Escaped in 0:[0-9]{2}\.[0-9]  New best!"
xdotool keyup w
[ "$(grep -c '^tarvish best times$' "$best")" = 1 ] && [ "$(wc -l <"$best")" = 2 ] ||
  fail "the random maze's best time was not kept"

# N: the next seed's maze, built as at start-up.
xdotool key n
expect_line "Random maze 5 x 5, seed 3"
[ "$(grep -c '^Time taken to create scene array' "$LOG")" = 2 ] || fail "the next maze was not built"

# Seed 3: down, right along the bottom corridor, down and out; the clock
# ran afresh (a new maze: a new best of its own).
walk_until_stopped w
walk_until_stopped a
xdotool keydown w
expect_count '^Escaped in 0:[0-9]{2}\.[0-9]  New best!$' 2
xdotool keyup w
[ "$(grep -c '^Escaped in' "$LOG")" = 2 ] || fail "the escapes were not told once each"
[ "$(wc -l <"$best")" = 3 ] || fail "the second maze's best time was not kept beside the first"

xdotool key n
expect_line "Random maze 5 x 5, seed 4"
e2e_quit_and_check
echo PASS
