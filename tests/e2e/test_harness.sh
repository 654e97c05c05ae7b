# The harness itself. A screenshot that is missing, empty or not an image,
# or a window that cannot be captured, fails the test that asked for it; it
# never counts as "nothing changed" (once a missing screenshot compared as
# 0 pixels different, and a wait for the picture to stay the same passed on
# it). The comparison still counts what differs, and a table shared out
# among several tests plays every case exactly once.
source "$(dirname "$0")/lib.sh" "$@"

# must_fail WHAT COMMAND...: the harness command must end its test with a
# FAIL line. It runs in a subshell where errexit does not reach, as when a
# helper is called inside a condition: the helper's own checks must catch it.
must_fail() {
  local what=$1 out status=0
  shift
  out=$( ("$@") 2>&1) || status=$?
  [ "$status" -ne 0 ] || fail "$what passed: $out"
  grep -q '^FAIL: ' <<<"$out" || fail "$what failed without a FAIL line: $out"
}

cd "$WORK"
convert -size 800x600 xc:navy a.png
cp a.png same.png
# 200 x 100 white pixels below the top 70 rows; and white over those rows only.
convert a.png -fill white -draw 'rectangle 100,100 299,199' changed.png
convert a.png -fill white -draw 'rectangle 0,0 799,69' top_rows.png
: >empty.png
echo "not an image" >text.png

echo "--- comparisons"
e2e_differ a.png same.png
[ "$DIFFERING" -eq 0 ] || fail "identical pictures differ in $DIFFERING pixels"
e2e_differ a.png changed.png
[ "$DIFFERING" -eq 20000 ] || fail "a 200 x 100 change counted as $DIFFERING pixels"
e2e_differ a.png top_rows.png
[ "$DIFFERING" -eq 0 ] || fail "the top 70 rows were compared ($DIFFERING pixels)"
for bad in missing.png empty.png text.png; do
  must_fail "comparing a screenshot with $bad" e2e_differ a.png "$bad"
  must_fail "comparing $bad with a screenshot" e2e_differ "$bad" a.png
done
e2e_pixel changed.png 150 150
[ "$PIXEL" = "255 255 255" ] || fail "pixel (150, 150) read as $PIXEL"
must_fail "reading a pixel of a missing picture" e2e_pixel missing.png 1 1
must_fail "reading a pixel of a text file" e2e_pixel text.png 1 1

echo "--- screenshots"
# A plain window stands in for the game's.
OTHER_WINDOW="$E2E_HELPERS/other_window"
"$OTHER_WINDOW" "Harness Window" &
OTHER_PID=$!
trap 'kill "$OTHER_PID" 2>/dev/null || true; e2e_cleanup' EXIT
# wait_frame finds it (it is white, so drawn) as xdotool does.
WID=$("$E2E_HELPERS/wait_frame" "$OTHER_PID" "Harness Window" 30) || fail "wait_frame did not find the stand-in window"
[ "$(xdotool search --onlyvisible --name '^Harness Window$')" = "$WID" ] || fail "wait_frame found window $WID, xdotool another"
status=0
"$E2E_HELPERS/wait_frame" "$OTHER_PID" "No Such Window" 0.5 || status=$?
[ "$status" -eq 1 ] || fail "wait_frame on a window that never comes: status $status, not 1"
e2e_shot window.png
e2e_wait_same window.png window_again.png 0 "the still window changed"
must_fail "waiting to stay the same as a missing picture" \
  e2e_wait_same missing.png shot.png 0 "never the same"
must_fail "waiting for a missing picture to change" \
  e2e_wait_change missing.png shot.png 0 "never changed"
# The window goes, as the game's does when the game ends.
kill "$OTHER_PID"
wait "$OTHER_PID" || true
status=0
"$E2E_HELPERS/wait_frame" "$OTHER_PID" "Harness Window" 30 || status=$?
[ "$status" -eq 3 ] || fail "wait_frame on a program that has ended: status $status, not 3"
must_fail "a screenshot of a window that is gone" e2e_shot gone.png
[ ! -e gone.png ] || fail "a failed screenshot left a file behind"
must_fail "waiting for a window that is gone to come to rest" \
  e2e_wait_still gone.png 0 "never still"

echo "--- the game's output"
printf 'Compiling shader: a\nGame successfully ended\n' >"$LOG"
expect_no_line "OpenGL error"
must_fail "an unwanted line that is there" expect_no_line "Game successfully"
without_output() {
  LOG="$WORK/never_written.txt"
  expect_no_line "OpenGL error"
}
must_fail "looking for an unwanted line in output never written" without_output

echo "--- tables shared out among tests"
# Seven cases in three shares: each plays every third, all seven once in all.
played=""
for k in 1 2 3; do
  played+=$(
    E2E_SHARD_K=$k E2E_SHARD_N=3 E2E_CASES_SEEN=0
    for i in 1 2 3 4 5 6 7; do if e2e_case "case $i" >/dev/null; then printf '%s.%s ' "$k" "$i"; fi; done
  )
done
[ "$played" = "1.1 1.4 1.7 2.2 2.5 3.3 3.6 " ] || fail "the shares played: $played"
nothing_played() {
  E2E_CASES_SEEN=0 E2E_CASES_RUN=0
  TARVISH_E2E_CASE='^no such case$'
  e2e_case "case 1" || true
  e2e_cases_done
}
must_fail "a table of which no case was played" nothing_played
echo PASS
