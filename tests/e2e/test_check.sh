# The level checker and the command line, run with no X display at all:
# reports and exit statuses on real image files, the picture's marks, and
# --help, --version and mistakes, which start nothing.
source "$(dirname "$0")/lib.sh" "$@"

# The picture's pixel (x, y) is "r g b".
expect_pixel() {
  e2e_pixel "$1" "$2" "$3"
  [ "$PIXEL" = "$4" ] || fail "$5: pixel ($2, $3) of $1 is $PIXEL, expected $4"
}

cd "$WORK"

# A clean maze: playable.
e2e_maze clean.png "#######" "#R..#.#" "#.#...." "#######"
e2e_headless --check clean.png
expect_status 0 "a clean maze"
expect_line "Checking maze image: clean.png"
expect_line "Size: 7 x 4 cells. Cells are given as (column, row), from (0, 0) at the top-left."
expect_line "Cells: 19 wall, 8 grass, 1 start, 0 blue, 0 goal, 0 empty."
expect_line "Start: (1, 1)."
expect_line "Colours that mean nothing: none."
expect_line "Unreachable floor: none; the start reaches all 9 floor cells."
expect_line "Exits: one, (6, 2), 6 steps from the start."
[ "$(tail -n 1 "$LOG")" = "Verdict: playable." ] || fail "the verdict is not the last line"
[ ! -s "$ERR" ] || fail "something on standard error"

# Without an exit it is still playable, with a word about it.
e2e_maze closed.png "#####" "#R..#" "#####"
e2e_headless --check closed.png
expect_status 0 "a maze without an exit"
expect_line "Exits: no exit and no goal cell: the maze has no goal."
expect_line "Verdict: playable, but: no exit and no goal cell."

# No red start: the game's own fallback is named.
e2e_maze nored.png "#####" "#.B.#" "#.#.#" "#####"
e2e_headless --check nored.png
expect_status 1 "a maze without a red start"
expect_line "Start: no red start; the player will start on the first floor cell instead, (1, 1)."

# Every kind of trouble at once, with a picture. The right-hand room is cut
# off; (2, 2) is one step off red and (6, 3) green; (3, 3) is transparent.
e2e_maze problems.png "##########" "#R..#....#" "#.r.#.##.#" "#..t#.g#.#" "#...#....." "##.#######"
e2e_headless --check problems.png --picture marked.png
expect_status 1 "a maze with problems"
expect_line "  (254, 0, 0): 1 cell: (2, 2). Nearly red (255, 0, 0), 1 step off."
expect_line "  (0, 255, 0): 1 cell: (6, 3)."
expect_line "re:Unreachable floor: 13 of [0-9]+ floor cells cannot be reached from the start: \(5, 1\), \(6, 1\), \(7, 1\), \(8, 1\), \(5, 2\) and 8 more\."
expect_line "Exits: 2 floor cells on the border: (9, 4), (2, 5). The nearest, (2, 5), is 5 steps from the start."
expect_line "re:Transparency: 1 pixel with alpha below 255\. .*\(3, 3\) alpha 0, read as .*"
expect_line "Picture: marked.png, 32 pixels a cell."
expect_line "Verdict: 2 problems: 13 floor cells out of reach; 2 colours that mean nothing."
# The maze is 320 x 192 pixels at the top-left; the legend lies below it.
[ "$(convert marked.png -format '%m' info:)" = "PNG" ] || fail "the picture is not a PNG"
[ "$(convert marked.png -format '%h' info:)" -gt 192 ] || fail "the picture has no legend below the maze"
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

# Status 2: nothing the game can load, each reason on a line of its own
# naming the file, before the game's usual line; a PNG and a JPEG cut short
# get the same one.
cannot_load() {  # cannot_load FILE REASON WHAT
  e2e_headless --check "$1"
  expect_status 2 "$3"
  expect_line "Maze image $1: $2."
  expect_line "Could not load scene from image file: $1"
  expect_line "Verdict: the game cannot load this image."
}
cut_short="the file is cut short: it ends before the image does"
cannot_load missing.png "no such file" "a missing file"
head -c 3000 /dev/urandom > noise.png
cannot_load noise.png "not a PNG or JPEG image" "random bytes"
mkdir folder.png
cannot_load folder.png "a folder, not a file" "a directory"
mkfifo pipe.png
cannot_load pipe.png "a named pipe, not a regular file" "a named pipe"
head -c "$(( $(stat -c %s problems.png) / 2 ))" problems.png > half.png
cannot_load half.png "$cut_short" "a PNG cut in half"
convert -size 64x48 xc:white -fill black -draw 'rectangle 0,0 63,3' -quality 95 whole.jpg
e2e_headless --check whole.jpg
[ "$STATUS" -ne 2 ] || fail "a whole JPEG was not read"
head -c "$(( $(stat -c %s whole.jpg) / 2 ))" whole.jpg > half.jpg
cannot_load half.jpg "$cut_short" "a JPEG cut in half, once filled with grey"
# 50,000 nearly empty scans, about 800 KB: once a minute's work, now refused
# when the 101st scan begins.
"$MAKE_FIXTURE" jpeg-scans scans.jpg 2048 2048 50000 || fail "no scan-heavy JPEG made"
cannot_load scans.jpg "a JPEG of more than 100 scans (an ordinary progressive JPEG has about 10)" \
  "a JPEG of 50,000 scans"
"$MAKE_FIXTURE" jpeg-marker marker.jpg 64 64 || fail "no broken JPEG made"
cannot_load marker.jpg "its image data is damaged" "a JPEG whose data breaks off at a marker"
# Permission denied: root reads any file, so as root the reader runs as
# nobody (the folder opened to it for the moment); without a way to do that
# the case is left out, and said so.
cp clean.png locked.png
chmod 000 locked.png
if [ "$(id -u)" -ne 0 ]; then
  cannot_load locked.png "it cannot be read: permission denied" "a file that may not be read"
elif command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$GAME"; then
  chmod 755 "$WORK"
  STATUS=0
  env -u DISPLAY setpriv --reuid=65534 --regid=65534 --clear-groups "$GAME" --check locked.png \
    </dev/null >"$LOG" 2>"$ERR" || STATUS=$?
  chmod 700 "$WORK"
  expect_status 2 "a file that may not be read"
  expect_line "Maze image locked.png: it cannot be read: permission denied."
  expect_line "Could not load scene from image file: locked.png"
else
  echo "SKIP: permission denied is not checked end to end: running as root, with no setpriv to run as another user"
fi
convert -size 2049x2048 xc:white toolarge.png
e2e_headless --check toolarge.png
expect_status 2 "an image over the size limit"
expect_line "re:Maze image toolarge.png is 2049 x 2048 pixels, more than .*"
expect_line "Verdict: the game cannot load this image."

# Pictures: written whole through a temporary beside them, never over
# anything that is not a regular file; a link is followed to the file it
# names.
e2e_headless --check clean.png --picture no/such/folder/out.png
expect_status 2 "a picture that cannot be written"
expect_line "Could not write the picture to no/such/folder/out.png: No such file or directory."
cp clean.png before.png
e2e_headless --check clean.png --picture clean.png
expect_status 2 "a picture over the maze"
expect_line "The picture clean.png would overwrite the maze image; nothing checked."
cmp -s clean.png before.png || fail "the maze image was overwritten"
refused_picture() {  # refused_picture NAME REASON TYPE (as stat -c %F says)
  e2e_headless --check clean.png --picture "$1"
  expect_status 2 "a picture over $3"
  expect_line "Could not write the picture to $1: $2; nothing checked."
  [ "$(stat -c %F "$1")" = "$3" ] || fail "$1 is now a $(stat -c %F "$1"), not a $3"
}
# A device made here, never the real /dev: as root, --picture /dev/null once
# replaced the system's /dev/null with a regular file.
if mknod null c 1 3 2>/dev/null; then
  refused_picture null "it is a device, not a regular file" "character special file"
  [ "$(stat -c %t,%T null)" = "1,3" ] || fail "the device is not the same device any more"
  ln -s null link_to_null
  refused_picture link_to_null "it is a link to a device, not to a regular file" "symbolic link"
else
  echo "SKIP: mknod is not allowed here: the device cases are left out"
fi
refused_picture pipe.png "it is a named pipe, not a regular file" "fifo"
refused_picture folder.png "it is a folder, not a regular file" "directory"
ln -s nowhere/picture.png dangling.png
refused_picture dangling.png "it is a link to a file that does not exist" "symbolic link"
mkdir real
echo "old picture" > real/picture.png
ln -s real/picture.png link.png
e2e_headless --check clean.png --picture link.png
expect_status 0 "a picture through a link"
expect_line "Picture: link.png, 32 pixels a cell."
[ -L link.png ] || fail "the link was replaced"
[ "$(convert real/picture.png -format '%m' info:)" = "PNG" ] || fail "the linked file is not the picture"
expect_pixel real/picture.png 16 16 "40 40 40" "the linked picture's top-left wall"
# A long name that can be made can be written: the temporary's name does
# not grow with it.
long=$(printf 'p%.0s' $(seq 246)).png
e2e_headless --check clean.png --picture "$long"
expect_status 0 "a picture with a 250-byte name"
[ "$(convert "$long" -format '%m' info:)" = "PNG" ] || fail "no picture under a 250-byte name"
ls -A | grep -q '^\.tarvish-' && fail "a temporary picture file was left behind"

# Paths are printed with their control characters escaped: no file name
# can forge a line of the report.
e2e_headless --check $'forged\nVerdict: playable.\x1b[2J.png'
expect_status 2 "a missing maze with a line break in its name"
expect_line 'Checking maze image: forged\nVerdict: playable.\x1b[2J.png'
expect_line 'Maze image forged\nVerdict: playable.\x1b[2J.png: no such file.'
expect_no_line $'\x1b'
[ "$(grep -c '^Verdict' "$LOG")" = 1 ] || fail "a forged verdict line"

# Output that cannot be written is a failure, with one line on standard error.
lost_output() {  # lost_output STATUS ARGUMENTS...
  local want=$1
  shift
  STATUS=0
  env -u DISPLAY "$GAME" "$@" </dev/null >/dev/full 2>"$ERR" || STATUS=$?
  expect_status "$want" "$* > /dev/full"
  [ "$(wc -l <"$ERR")" = 1 ] || fail "$* > /dev/full: not one line on standard error"
  grep -q '^tarvish: standard output could not be written' "$ERR" || fail "$* > /dev/full: no line about it"
}
lost_output 1 --help
lost_output 1 --version
lost_output 2 --check clean.png

# --help and --version print and succeed without a display; with one, they
# still start nothing (no OpenGL line).
usage_first="Usage: tarvish [--settings FILE] [MAZE]"
e2e_headless --help
expect_status 0 "--help"
[ "$(head -n 1 "$LOG")" = "$usage_first" ] || fail "--help does not begin with the usage"
expect_line "       tarvish --check MAZE [--picture OUT.png] [--fix FIXED.png]"
e2e_headless --version
expect_status 0 "--version"
grep -qxE 'tarvish [0-9]+\.[0-9]+(\.[0-9]+)?' "$LOG" || fail "no version line"
[ "$(wc -l <"$LOG")" -eq 1 ] || fail "--version printed more than one line"
"$GAME" --help >"$LOG" 2>"$ERR" </dev/null || fail "--help with a display failed"
expect_no_line "OpenGL"

# A mistake: one line naming it, then the usage, on standard error; status 2.
for bad in "--bogus" "-x" "--picture out.png maze.png" "--check" "a.png b.png"; do
  # shellcheck disable=SC2086
  e2e_headless $bad
  expect_status 2 "tarvish $bad"
  [ ! -s "$LOG" ] || fail "tarvish $bad printed on standard output"
  sed -n 2p "$ERR" | grep -qxF "$usage_first" || fail "tarvish $bad: no usage after the first line"
done
e2e_headless --bogus maze.png
[ "$(head -n 1 "$ERR")" = "tarvish: unknown option '--bogus'" ] || fail "the unknown option is not named"
echo PASS
