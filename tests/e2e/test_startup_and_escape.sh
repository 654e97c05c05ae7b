# The real game opens its 800 x 600 window titled "Tarvish Game", prints the
# OpenGL description first, and ends on the release of Escape, not its press.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "window is ${WIDTH}x${HEIGHT}"

# The output begins with the four OpenGL lines and the line of hyphens.
expected='^OpenGL Version: .*
^OpenGL Vendor: .*
^OpenGL Renderer: .*
^GLSL Version: .*
^-{58}$'
n=0
while IFS= read -r pattern; do
  n=$((n + 1))
  line=$(head -n "$n" "$LOG" | tail -n 1)
  printf '%s\n' "$line" | grep -qE -- "$pattern" || fail "start-up line $n is '$line', not $pattern"
done <<<"$expected"
expect_line "Linking program"

# Pressing Escape does nothing; the game goes on drawing until it is let go.
xdotool keydown Escape
e2e_shot "$WORK/held.png"
xdotool mousemove_relative -- 120 0
e2e_wait_change "$WORK/held.png" "$WORK/still_playing.png" 20000 "the game stopped on the press of Escape"
e2e_alive || fail "the game ended on the press of Escape"
xdotool keyup Escape
e2e_wait_exit 20
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"
[ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "last line"
echo PASS
