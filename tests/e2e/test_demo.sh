# The demo that play.sh plays where there is no display: the real game
# walked through the shipped maze with real input. Its screenshots show the
# maze (down the corridor the start faces, not a wall), the walk and the
# particles, which are gone again at the end. Its pauses are the game's
# frames, counted.
E2E_SCREEN=800x600x24
source "$(dirname "$0")/lib.sh" "$@"

status=0
DEMO_PRELOAD="${TARVISH_GAME_PRELOAD:-} $E2E_HELPERS/libswap_counter.so" DEMO_FRAME_COUNT="$WORK/demo_frames.txt" \
  bash "$REPO_ROOT/scripts/demo.sh" "$GAME" "$WORK/demo" >"$WORK/demo.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$WORK/demo.txt"; fail "the demo ended with status $status"; }
LOG="$WORK/demo/demo_log.txt"
[ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "the game did not end well"
expect_no_line "OpenGL error"
shots=("$WORK"/demo/demo_*.png)
[ "${#shots[@]}" -eq 8 ] || fail "the demo took ${#shots[@]} screenshots, not 8"

shot() { echo "$WORK/demo/demo_0$1_$2.png"; }
# The share of the frame that is grass (green over red and blue), and the
# pixels blue over the rest: the player's model has some, the particles many.
grass() { convert "$1" -fx 'g > r + 0.05 && g > b + 0.05 ? 1 : 0' -format '%[fx:int(100 * mean)]' info:; }
blue() { convert "$1" -fx 'b > r + 0.1 && b > g + 0.05 ? 1 : 0' -format '%[fx:int(mean * w * h)]' info:; }
for name in 1_start 2_walked_forward 3_particles 7_walking_with_particles 8_particles_gone; do
  g=$(grass "$(shot "${name%%_*}" "${name#*_}")")
  [ "$g" -ge 15 ] || fail "the screenshot $name shows no maze to walk down: $g % grass"
done
walked=$(blue "$(shot 2 walked_forward)")
particles=$(blue "$(shot 3 particles)")
walking=$(blue "$(shot 7 walking_with_particles)")
gone=$(blue "$(shot 8 particles_gone)")
[ "$particles" -ge $((walked + 3000)) ] || fail "no particles in the screenshot: $particles blue pixels, $walked without"
[ "$walking" -ge $((gone + 3000)) ] || fail "no particles while walking: $walking blue pixels, $gone once they are gone"
[ "$(compare -metric AE -fuzz 5% "$(shot 1 start)" "$(shot 2 walked_forward)" null: 2>&1 | awk '{ printf "%d", $1 }')" -gt 10000 ] ||
  fail "walking forward changed nothing"
echo PASS
