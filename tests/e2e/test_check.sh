# The level checker and the command line, run with no X display at all:
# reports and exit statuses on real image files, the picture's marks, and
# --help, --version and mistakes, which start nothing.
source "$(dirname "$0")/lib.sh" "$@"

maze() { python3 "$E2E_DIR/maze_png.py" "$@" || fail "could not make $1"; }
# Runs the game without a display; sets STATUS.
run() {
  STATUS=0
  env -u DISPLAY -u WAYLAND_DISPLAY LD_PRELOAD="${TARVISH_GAME_PRELOAD:-}" "$GAME" "$@" \
    </dev/null >"$LOG" 2>"$ERR" || STATUS=$?
  [ "$STATUS" -lt 128 ] || fail "crashed (status $STATUS): $*"
}
expect_status() { [ "$STATUS" -eq "$1" ] || fail "exit status $STATUS, expected $1: $2"; }
# The picture's pixel (x, y) is "r g b".
expect_pixel() {
  e2e_pixel "$1" "$2" "$3"
  [ "$PIXEL" = "$4" ] || fail "$5: pixel ($2, $3) of $1 is $PIXEL, expected $4"
}

cd "$WORK"

# A clean maze: playable.
maze clean.png "#######" "#R..#.#" "#.#...." "#######"
run --check clean.png
expect_status 0 "a clean maze"
expect_line "Checking maze image: clean.png"
expect_line "Size: 7 x 4 cells. Cells are given as (column, row), from (0, 0) at the top-left."
expect_line "Cells: 19 wall, 8 grass, 1 start, 0 blue, 0 empty."
expect_line "Start: (1, 1)."
expect_line "Colours that mean nothing: none."
expect_line "Unreachable floor: none; the start reaches all 9 floor cells."
expect_line "Exits: one, (6, 2), 6 steps from the start."
[ "$(tail -n 1 "$LOG")" = "Verdict: playable." ] || fail "the verdict is not the last line"
[ ! -s "$ERR" ] || fail "something on standard error"

# Without an exit it is still playable, with a word about it.
maze closed.png "#####" "#R..#" "#####"
run --check closed.png
expect_status 0 "a maze without an exit"
expect_line "Exits: no exit: the maze has no goal."
expect_line "Verdict: playable, but: no exit."

# No red start: the game's own fallback is named.
maze nored.png "#####" "#.B.#" "#.#.#" "#####"
run --check nored.png
expect_status 1 "a maze without a red start"
expect_line "Start: no red start; the player will start on the first floor cell instead, (1, 1)."

# Every kind of trouble at once, with a picture. The right-hand room is cut
# off; (2, 2) is one step off red and (6, 3) green; (3, 3) is transparent.
maze problems.png "##########" "#R..#....#" "#.r.#.##.#" "#..t#.g#.#" "#...#....." "##.#######"
run --check problems.png --picture marked.png
expect_status 1 "a maze with problems"
expect_line "  (254, 0, 0): 1 cell: (2, 2). Nearly red (255, 0, 0), 1 step off."
expect_line "  (0, 255, 0): 1 cell: (6, 3)."
expect_line "re:Unreachable floor: 13 of [0-9]+ floor cells cannot be reached from the start: \(5, 1\), \(6, 1\), \(7, 1\), \(8, 1\), \(5, 2\) and 8 more\."
expect_line "Exits: 2 floor cells on the border: (9, 4), (2, 5). The nearest, (2, 5), is 5 steps from the start."
expect_line "re:Transparency: 1 pixel with alpha below 255\. .*\(3, 3\) alpha 0, read as .*"
expect_line "Picture: marked.png, 32 pixels a cell."
expect_line "Verdict: 2 problems: 13 floor cells out of reach; 2 colours that mean nothing."
[ "$(convert marked.png -format '%m %w %h' info:)" = "PNG 320 192" ] || fail "the picture is not a 320 x 192 PNG"
expect_pixel marked.png 16 16 "40 40 40" "a wall"
expect_pixel marked.png 208 48 "255 140 0" "the middle of unreachable (6, 1)"
expect_pixel marked.png 192 32 "235 235 235" "the rim of unreachable (6, 1)"
expect_pixel marked.png 80 80 "254 0 0" "the near-red cell in its own colour"
expect_pixel marked.png 64 64 "255 0 255" "the frame of the near-red cell"
expect_pixel marked.png 192 96 "255 0 255" "the frame of the green cell"
expect_pixel marked.png 288 128 "0 200 0" "the frame of exit (9, 4)"
expect_pixel marked.png 64 160 "0 200 0" "the frame of exit (2, 5)"
expect_pixel marked.png 80 176 "0 190 255" "the path at exit (2, 5)"
expect_pixel marked.png 80 144 "0 190 255" "the path at (2, 4), the exit's only way in"
expect_pixel marked.png 37 37 "255 220 0" "the ring of the start (1, 1)"

# Status 2: nothing the game can load, and a picture that cannot be written.
run --check missing.png
expect_status 2 "a missing file"
expect_line "Could not load scene from image file: missing.png"
head -c 3000 /dev/urandom > noise.png
run --check noise.png
expect_status 2 "random bytes"
expect_line "Could not load scene from image file: noise.png"
mkdir folder.png
run --check folder.png
expect_status 2 "a directory"
convert -size 2049x2048 xc:white toolarge.png
run --check toolarge.png
expect_status 2 "an image over the size limit"
expect_line "re:Maze image toolarge.png is 2049 x 2048 pixels, more than .*"
expect_line "Verdict: the game cannot load this image."
run --check clean.png --picture no/such/folder/out.png
expect_status 2 "a picture that cannot be written"
expect_line "Could not write the picture to no/such/folder/out.png: No such file or directory."
cp clean.png before.png
run --check clean.png --picture clean.png
expect_status 2 "a picture over the maze"
expect_line "The picture clean.png would overwrite the maze image; nothing checked."
cmp -s clean.png before.png || fail "the maze image was overwritten"
ls ./*.part* >/dev/null 2>&1 && fail "a temporary picture file was left behind"

# --help and --version print and succeed without a display; with one, they
# still start nothing (no OpenGL line).
run --help
expect_status 0 "--help"
[ "$(head -n 1 "$LOG")" = "Usage: tarvish [MAZE]" ] || fail "--help does not begin with the usage"
expect_line "       tarvish --check MAZE [--picture OUT.png]"
run --version
expect_status 0 "--version"
grep -qxE 'tarvish [0-9]+\.[0-9]+(\.[0-9]+)?' "$LOG" || fail "no version line"
[ "$(wc -l <"$LOG")" -eq 1 ] || fail "--version printed more than one line"
"$GAME" --help >"$LOG" 2>"$ERR" </dev/null || fail "--help with a display failed"
expect_no_line "OpenGL"

# A mistake: one line naming it, then the usage, on standard error; status 2.
for bad in "--bogus" "-x" "--picture out.png maze.png" "--check" "a.png b.png"; do
  # shellcheck disable=SC2086
  run $bad
  expect_status 2 "tarvish $bad"
  [ ! -s "$LOG" ] || fail "tarvish $bad printed on standard output"
  sed -n 2p "$ERR" | grep -qxF "Usage: tarvish [MAZE]" || fail "tarvish $bad: no usage after the first line"
done
run --bogus maze.png
[ "$(head -n 1 "$ERR")" = "tarvish: unknown option '--bogus'" ] || fail "the unknown option is not named"
echo PASS
