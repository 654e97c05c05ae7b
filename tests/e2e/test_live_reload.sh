# Live reload: a maze saved over the one being played is rebuilt while the
# game runs, by rename (as most editors save) or in place; a save caught
# half-written keeps the level playing with one line, and the next good save
# is taken; the shipped maze reloads the same way; and many reloads of a
# large maze leave the game's memory flat.
source "$(dirname "$0")/lib.sh" "$@"

mkdir -p "$WORK/levels"
# Saves rows over levels/live.png the way most editors do: a new file
# beside it, renamed over it.
save() {
  e2e_maze "$WORK/levels/.live.png.new" "$@"
  mv -f "$WORK/levels/.live.png.new" "$WORK/levels/live.png"
}

echo "--- a save by rename, then one in place"
# A corridor along +x from the start, grass, then the same corridor blue.
save "#########" "#R......#" "#########"
e2e_start_in "$WORK" levels/live.png
e2e_wait_still "$WORK/grass.png" 0 "the view never came to rest"
save "#########" "#RBBBBBB#" "#########"
expect_line "Reloaded levels/live.png"
e2e_wait_change "$WORK/grass.png" "$WORK/blue.png" 5000 "the reloaded level does not show"
# In place: the same file written again (grass once more).
e2e_maze "$WORK/levels/live.png" "#########" "#R......#" "#########"
expect_lines 2 '^Reloaded levels/live\.png$'
e2e_wait_same "$WORK/grass.png" "$WORK/grass_again.png" 100 "the level saved in place does not show"

echo "--- a save caught half-written keeps the level"
e2e_maze "$WORK/whole.png" "#########" "#RBBBBBB#" "#########"
head -c 60 "$WORK/whole.png" >"$WORK/levels/live.png"
expect_line "re:Could not reload levels/live\.png: the file is cut short.*; playing on with the level as it was\."
[ "$(grep -c '^Could not reload' "$LOG")" = 1 ] || fail "the broken save was told more than once"
e2e_alive || fail "the game ended on a broken save"
e2e_wait_same "$WORK/grass.png" "$WORK/kept.png" 100 "the level did not stay as it was"
cp "$WORK/whole.png" "$WORK/levels/live.png"
expect_lines 3 '^Reloaded levels/live\.png$'
e2e_wait_change "$WORK/grass.png" "$WORK/blue_again.png" 5000 "the next good save does not show"
[ "$(grep -c '^Loading scene from image' "$LOG")" = 1 ] || fail "a reload printed the start-up's lines"
e2e_quit_and_check

echo "--- the shipped maze reloads the same way"
dir=$(e2e_copy_assets)
e2e_start_in "$dir"
shipped="$dir/assets/mazes/maze_02.png"
e2e_wait_still "$WORK/shipped.png" 0 "the view never came to rest"
e2e_maze "$WORK/small.png" "#####" "#R.B#" "#####"
cp "$WORK/small.png" "$shipped.new" && mv -f "$shipped.new" "$shipped"
expect_line "Reloaded assets/mazes/maze_02.png"
e2e_wait_change "$WORK/shipped.png" "$WORK/shipped_small.png" 5000 "the shipped maze's new level does not show"
e2e_quit_and_check

# Fifty reloads of a 1001 x 1001 maze, two mazes in turn, leave the game's
# resident memory flat: the least it was seen at over the last ten reloads
# is within 48 MB of the least over reloads 6 to 15 (one level of that size
# takes well over 100 MB, so one kept per reload would show many times over;
# the least, since what the allocator and the renderer hold for a moment
# comes and goes by a few megabytes). Each reading is taken once the
# "Reloaded" line is out, that is once the new level stands and the old one
# is gone. Not in the sanitizer build, whose
# quarantine holds freed memory on purpose.
if [ -n "${TARVISH_SANITIZED:-}" ]; then
  echo "--- fifty reloads: left out in the sanitizer build"
  echo PASS
  exit 0
fi
echo "--- fifty reloads of a 1001 x 1001 maze"
for seed in 1 2; do
  "$GAME" --random 1001 --seed "$seed" --save "$WORK/big$seed.png" >/dev/null ||
    fail "could not save the random maze of seed $seed"
done
cp "$WORK/big1.png" "$WORK/levels/big.png"
e2e_start_in "$WORK" levels/big.png
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status"; }
early="" late=""
for i in $(seq 1 50); do
  cp "$WORK/big$(( i % 2 + 1 )).png" "$WORK/levels/.big.png.new"
  mv -f "$WORK/levels/.big.png.new" "$WORK/levels/big.png"
  expect_lines "$i" '^Reloaded levels/big\.png$'
  now=$(rss)
  if [ "$i" -ge 6 ] && [ "$i" -le 15 ] && { [ -z "$early" ] || [ "$now" -lt "$early" ]; }; then early=$now; fi
  if [ "$i" -ge 41 ] && { [ -z "$late" ] || [ "$now" -lt "$late" ]; }; then late=$now; fi
done
echo "resident memory, the least over reloads 6 to 15: $early kB; over 41 to 50: $late kB"
[ $(( late - early )) -le $(( 48 * 1024 )) ] ||
  fail "resident memory grew from $early kB to $late kB over 35 reloads"
[ "$(grep -c '^Could not reload' "$LOG" || true)" = 0 ] || fail "a whole save did not reload"
e2e_quit_and_check
echo PASS
