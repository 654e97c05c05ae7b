# Random mazes written with --save, with no X display at all: the same size
# and seed give the same file byte for byte, the level checker finds it
# playable with one reachable exit, a drawn seed is printed and makes the
# same maze again, a target that cannot be written is refused with nothing
# left behind, and mistakes on the command line start nothing.
source "$(dirname "$0")/lib.sh" "$@"

cd "$WORK"

e2e_headless --random 41 --seed 7 --save a.png
expect_status 0 "saving a random maze"
expect_line "Random maze 41 x 41, seed 7"
saved=$(grep -E '^Saved to a\.png: the start at \(1, 1\), the exit at \([0-9]+, [0-9]+\), [0-9]+ steps away\.$' "$LOG") ||
  fail "no line says where the maze went"
[ ! -s "$ERR" ] || fail "something on standard error"
exit_cell=$(sed -E 's/.*the exit at (\([0-9]+, [0-9]+\)), ([0-9]+) steps.*/\1, \2/' <<<"$saved")
[ "$(identify -format '%m %w %h' a.png)" = "PNG 41 41" ] || fail "a.png is not a 41 x 41 PNG"

e2e_headless --random 41 --seed 7 --save b.png
cmp -s a.png b.png || fail "the same size and seed gave different files"
e2e_headless --random 41 --seed 8 --save c.png
cmp -s a.png c.png && fail "another seed gave the same maze"

# The checker reads it as the game would: playable, the start top-left,
# one exit, as far as the save said.
e2e_headless --check a.png
expect_status 0 "checking a saved random maze"
expect_line "Start: (1, 1)."
expect_line "Colours that mean nothing: none."
expect_line "Unreachable floor: none; the start reaches all 800 floor cells."
expect_line "Exits: one, $(sed -E 's/, ([0-9]+)$/, \1 steps from the start./' <<<"$exit_cell")"
[ "$(tail -n 1 "$LOG")" = "Verdict: playable." ] || fail "the verdict is $(tail -n 1 "$LOG")"

# Without --seed a seed is drawn and printed; given back, it makes the same maze.
e2e_headless --random 15 --save drawn.png
expect_status 0 "saving with a drawn seed"
seed=$(sed -n 's/^Random maze 15 x 15, seed \([0-9][0-9]*\)$/\1/p' "$LOG")
[ -n "$seed" ] || fail "no seed was printed"
e2e_headless --random 15 --seed "$seed" --save again.png
cmp -s drawn.png again.png || fail "the printed seed $seed does not make the same maze"

# The largest and the smallest.
e2e_headless --random 2047 --seed 18446744073709551615 --save big.png
expect_status 0 "the largest random maze"
e2e_headless --check big.png
expect_status 0 "checking the largest random maze"
expect_line "Size: 2047 x 2047 cells. Cells are given as (column, row), from (0, 0) at the top-left."
e2e_headless --random 5 --seed 0 --save small.png
e2e_headless --check small.png
expect_status 0 "checking the smallest random maze"
expect_line "re:Exits: one, \([0-9], [0-9]\), [0-9]+ steps from the start\."

# An old file of that name is replaced whole.
printf 'an old picture' >old.png
e2e_headless --random 41 --seed 7 --save old.png
expect_status 0 "replacing a file"
cmp -s a.png old.png || fail "the old file was not replaced by the maze"

# Where nothing can be written: the line, status 1, nothing left behind.
mkdir folder.png
e2e_headless --random 41 --seed 7 --save folder.png
expect_status 1 "saving over a folder"
expect_error_line "Could not save the maze to folder.png: it is a folder, not a regular file."
[ -d folder.png ] && [ -z "$(ls -A folder.png)" ] || fail "the folder was touched"
e2e_headless --random 41 --seed 7 --save missing/a.png
expect_status 1 "saving into a folder that is not there"
expect_error_line "Could not save the maze to missing/a.png: No such file or directory."
mkfifo pipe.png
e2e_headless --random 41 --seed 7 --save pipe.png
expect_status 1 "saving over a named pipe"
expect_error_line "Could not save the maze to pipe.png: it is a named pipe, not a regular file."
[ -p pipe.png ] || fail "the pipe was replaced"
e2e_headless --random 5 --save /dev/null
expect_status 1 "saving over /dev/null"
expect_error_line "Could not save the maze to /dev/null: it is a device, not a regular file."
expect_no_line "Could not save"
[ -z "$(ls -A | grep '^\.tarvish-')" ] || fail "a temporary file was left behind"

# A name with a line break in it is written as given and printed escaped.
e2e_headless --random 5 --seed 1 --save "$(printf 'two\nlines.png')"
expect_status 0 "a name with a line break"
expect_line 'Saved to two\nlines.png: the start at (1, 1), the exit at (4, 1), 7 steps away.'
[ -f "$(printf 'two\nlines.png')" ] || fail "the file with a line break in its name was not written"

# Mistakes: one line and the usage on standard error, status 2, nothing
# written, nothing started.
while IFS='|' read -r args line; do
  # shellcheck disable=SC2086
  e2e_headless $args --save mistake.png
  expect_status 2 "$args"
  [ ! -s "$LOG" ] || fail "$args: something on standard output"
  [ "$(head -n 1 "$ERR")" = "tarvish: $line" ] || fail "$args: the first line is '$(head -n 1 "$ERR")'"
  sed -n 2p "$ERR" | grep -q '^Usage: tarvish' || fail "$args: no usage after the line"
  [ ! -e mistake.png ] || fail "$args: a file was written"
done <<'EOF'
--random 40|option '--random' needs an odd size from 5 to 2047, not '40'
--random 3|option '--random' needs an odd size from 5 to 2047, not '3'
--random 2049|option '--random' needs an odd size from 5 to 2047, not '2049'
--random 41x|option '--random' needs an odd size from 5 to 2047, not '41x'
--random 41 --seed -1|option '--seed' needs a whole number from 0 to 18446744073709551615, not '-1'
--random 41 --seed 18446744073709551616|option '--seed' needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'
--random 41 --seed seven|option '--seed' needs a whole number from 0 to 18446744073709551615, not 'seven'
--seed 7|option '--seed' works only with --random
EOF
echo PASS
