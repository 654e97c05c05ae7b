# Runs that count, with real keys: a won run is kept as a run file, which
# --verify plays again without a window (the same time the game printed,
# status 0); a byte changed in its inputs makes it part at a tick (1); the
# maze with one pixel changed says so (1); any other bytes are not a run
# file (2); a folder of runs is a table sorted by time. Played again, the
# best run's ghost walks ahead of a player who stops, and the split line
# shows; --replay played through ends on the very frame --seek and
# --screenshot write.
source "$(dirname "$0")/lib.sh" "$@"
mkdir -p "$WORK/levels" "$WORK/board"
# A corridor out of the maze, six cells from the start to the exit.
e2e_maze "$WORK/levels/out.png" "#########" "#R......." "#########"
e2e_maze "$WORK/levels/changed.png" "#########" "#R...#..." "#########"
printf '[view]\nshow_fps = false\n' >"$WORK/quiet.ini"
runs_of() { find "$XDG_DATA_HOME/tarvish/runs" -name "$1" -print -quit; }
verify() {
  STATUS=0
  (cd "$WORK" && env LD_PRELOAD="${TARVISH_GAME_PRELOAD:-}" "$GAME" --verify "$@" </dev/null >"$WORK/verify.txt" 2>&1) ||
    STATUS=$?
  [ "$STATUS" -lt 128 ] || fail "--verify crashed (status $STATUS): $*"
}

echo "--- three runs won: walking, running, walking with a stop"
e2e_start_in "$WORK" --settings "$WORK/quiet.ini" levels/out.png
xdotool keydown w
expect_lines 1 '^Escaped in [0-9]+:[0-9]{2}\.[0-9]  New best!$'
xdotool keyup w
walked=$(grep -oE '^Escaped in [0-9:.]+' "$LOG" | head -n 1 | sed 's/^Escaped in //')
best=$(runs_of best.tvr)
[ -n "$best" ] && [ -s "$(dirname "$best")/last.tvr" ] || fail "no run files kept: $(find "$XDG_DATA_HOME" -type f)"
cp "$(dirname "$best")/last.tvr" "$WORK/board/walked.tvr"
# R: race the ghost; W a moment, then stand: the ghost walks on ahead.
xdotool key r
e2e_wait_frames 10
xdotool keydown w
e2e_wait_frames 20
xdotool keyup w
e2e_wait_frames 40
e2e_shot "$WORK/ghost.png"
xdotool key g
e2e_wait_frames 5
e2e_wait_still "$WORK/no_ghost.png" 0 "the view never came to rest without the ghost"
# What the ghost adds: a figure ahead, down the middle of the corridor,
# where the walk had taken the best run by then; nothing elsewhere.
e2e_differ "$WORK/ghost.png" "$WORK/no_ghost.png"
[ "$DIFFERING" -gt 100 ] || fail "no ghost ahead of the player ($DIFFERING pixels differ with it hidden)"
ahead=$(compare -metric AE -fuzz 5% "$WORK/ghost.png[200x280+300+70]" "$WORK/no_ghost.png[200x280+300+70]" null: 2>&1 || true)
[ "${ahead%.*}" -ge $((DIFFERING * 9 / 10)) ] || fail "the ghost is not ahead down the corridor ($ahead of $DIFFERING pixels there)"
xdotool key g
# On: past the first split, whose line shows under the clock.
xdotool keydown w
split_shown() { e2e_shot "$WORK/split.png" && SEEN=$(e2e_count "$WORK/split.png" "$OVERLAY_SPLIT" 'r > 0.7 && g > 0.7 && b > 0.7') && [ "$SEEN" -gt 30 ]; }
e2e_until 30 "the split line never showed" split_shown
expect_lines 2 '^Escaped in '
xdotool keyup w
# Running: a new best.
xdotool key r
e2e_wait_frames 10
xdotool keydown shift keydown w
expect_lines 3 '^Escaped in '
xdotool keyup w keyup shift
grep -qE '^Escaped in [0-9:.]+  New best!$' <(tail -n 1 <(grep '^Escaped in ' "$LOG")) || fail "running was not a new best"
cp "$(dirname "$best")/last.tvr" "$WORK/board/ran.tvr"
e2e_quit_and_check
cmp -s "$(dirname "$best")/best.tvr" "$WORK/board/ran.tvr" || fail "the best run is not the new best's"

echo "--- --verify: the time the game printed, status 0"
verify "$WORK/board/walked.tvr"
[ "$STATUS" -eq 0 ] || fail "status $STATUS: $(cat "$WORK/verify.txt")"
grep -qxF "$WORK/board/walked.tvr: $WORK/levels/out.png: escaped in $walked, holds" "$WORK/verify.txt" ||
  fail "not the walk's time ($walked): $(cat "$WORK/verify.txt")"

echo "--- a byte changed in the inputs: status 1, the tick it parts at"
python3 "$E2E_DIR/run_file.py" add-d "$WORK/board/walked.tvr" "$WORK/changed.tvr"
verify "$WORK/changed.tvr"
[ "$STATUS" -eq 1 ] || fail "status $STATUS for a changed input: $(cat "$WORK/verify.txt")"
grep -qE "does not hold: its state differs from the run's at tick [0-9]+$" "$WORK/verify.txt" ||
  fail "no tick named: $(cat "$WORK/verify.txt")"

echo "--- the maze with one pixel changed: status 1"
verify "$WORK/board/walked.tvr" "$WORK/levels/changed.png"
[ "$STATUS" -eq 1 ] || fail "status $STATUS on a changed maze"
grep -qxF "$WORK/board/walked.tvr: $WORK/levels/changed.png: the maze has changed since this run" "$WORK/verify.txt" ||
  fail "the change was not said: $(cat "$WORK/verify.txt")"

echo "--- not run files: status 2, each with its reason"
head -c 0 /dev/null >"$WORK/empty.tvr"
head -c 3000 /dev/urandom >"$WORK/noise.tvr"
head -c 30 "$WORK/board/walked.tvr" >"$WORK/cut_header.tvr"
python3 "$E2E_DIR/run_file.py" hostile "$WORK/board/walked.tvr" "$WORK"
for f in empty noise cut_header version huge cut_checksums; do
  verify "$WORK/$f.tvr"
  [ "$STATUS" -eq 2 ] || fail "$f: status $STATUS, not 2: $(cat "$WORK/verify.txt")"
  grep -qE "^$WORK/$f.tvr: not a run file: it " "$WORK/verify.txt" || fail "$f: $(cat "$WORK/verify.txt")"
done

echo "--- a folder of runs: a table sorted by time"
cp "$WORK/changed.tvr" "$WORK/board/changed.tvr"
verify "$WORK/board"
[ "$STATUS" -eq 1 ] || fail "status $STATUS for a folder with a run that does not hold"
sed -n '2,$p' "$WORK/verify.txt" | awk '{ print $1, $NF }' >"$WORK/table.txt"
printf '1 holds\n2 holds\n- tick\n' | diff - <(awk '{ print $1, ($NF ~ /^[0-9]+$/ ? "tick" : $NF) }' "$WORK/table.txt") >/dev/null ||
  fail "not sorted: $(cat "$WORK/verify.txt")"
grep -qE '^ +1 .*ran\.tvr' "$WORK/verify.txt" || fail "the run that ran is not first: $(cat "$WORK/verify.txt")"

echo "--- --replay played through ends on the frame --seek and --screenshot write"
e2e_start_in "$WORK" --settings "$WORK/quiet.ini" --replay "$WORK/board/walked.tvr"
# Played through at its own pace: its ticks, and then it stands at its end.
run_ticks=$(python3 "$E2E_DIR/run_file.py" ticks "$WORK/board/walked.tvr")
e2e_wait_frames "$((run_ticks + 30))"
e2e_wait_still "$WORK/replayed.png" 0 "the replay never came to rest at its end"
e2e_quit_and_check
(cd "$WORK" && env LD_PRELOAD="${TARVISH_GAME_PRELOAD:-}" "$GAME" --settings "$WORK/quiet.ini" --replay "$WORK/board/walked.tvr" \
  --seek 864000 --screenshot "$WORK/sought.png" </dev/null >"$WORK/shot.txt" 2>&1) || fail "--screenshot failed: $(tail -n 3 "$WORK/shot.txt")"
grep -qE '^Wrote the frame at tick [0-9]+ to ' "$WORK/shot.txt" || fail "no line for the frame: $(cat "$WORK/shot.txt")"
[ "$(compare -metric AE "$WORK/replayed.png" "$WORK/sought.png" null: 2>&1)" = 0 ] ||
  fail "the sought frame is not the one played up to ($(compare -metric AE "$WORK/replayed.png" "$WORK/sought.png" null: 2>&1) pixels differ)"
echo PASS
