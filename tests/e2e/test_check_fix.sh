# The checker that teaches and mends, run with no X display at all: a JPEG
# maze's own advice, the picture's legend and its mark for translucent
# pixels, and --fix: a copy in which near misses are snapped and alphas made
# 255, checked from disk, without a meaningful pixel changed; the maze is
# never overwritten unless --fix names it exactly as the maze was named.
source "$(dirname "$0")/lib.sh" "$@"

expect_pixel() {
  local got
  e2e_pixel "$1" "$2" "$3"
  got=$PIXEL
  [ "$got" = "$4" ] || fail "$5: pixel ($2, $3) of $1 is $got, expected $4"
}
# Compares a maze with its fixed copy pixel by pixel, as ImageMagick reads
# them: a pixel of a meaningful colour is the same colour in the copy, a
# near miss is its colour, any other colour is unchanged; every alpha is
# 255. Prints the number of pixels snapped.
compare_fix() {
  convert "$1" -depth 8 rgba:"$WORK/before.raw" || fail "cannot read $1"
  convert "$2" -depth 8 rgba:"$WORK/after.raw" || fail "cannot read $2"
  python3 - "$WORK/before.raw" "$WORK/after.raw" <<'EOF' || fail "the fixed copy of $1 breaks the rule"
import sys
before, after = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
assert len(before) == len(after), "sizes differ"
meaningful = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 0, 255), (255, 255, 0)]
snapped = 0
for i in range(0, len(before), 4):
    b, a = tuple(before[i:i + 3]), tuple(after[i:i + 3])
    assert after[i + 3] == 255, f"pixel {i // 4}: alpha {after[i + 3]}"
    near = [m for m in meaningful if max(abs(x - y) for x, y in zip(b, m)) <= 8]
    if b in meaningful or not near:
        assert a == b, f"pixel {i // 4}: {b} became {a}"
    else:
        assert a == near[0], f"pixel {i // 4}: near miss {b} became {a}, not {near[0]}"
        snapped += 1
print(snapped)
EOF
}

cd "$WORK"

# A JPEG maze: its lossy compression, not anti-aliasing, is named as the
# cause, and --fix snaps what it nudged. A red block comes back from even
# the best JPEG as (254, 0, 0).
convert -size 48x48 xc:black -fill white -draw "rectangle 16,0 31,47" -fill red \
  -draw "rectangle 16,16 31,31" -sampling-factor 1x1 -quality 100 blocks.jpg
e2e_headless --check blocks.jpg
expect_status 1 "a JPEG maze with a nudged start"
expect_line "Format: JPEG, a lossy format: its compression changes colours, so a maze's exact colours do not survive it. Save mazes as PNG, which keeps every colour exact."
expect_line "  (254, 0, 0): 256 cells: (16, 16), (17, 16), (18, 16), (19, 16), (20, 16) and 251 more. Nearly red (255, 0, 0), 1 step off."
expect_line "  The cause is the JPEG's lossy compression, which changes colours: save the maze as PNG, from the drawing rather than from a JPEG."
expect_line "  --fix FIXED.png writes a copy with the near misses (256 cells) set to their exact colours."
expect_no_line "anti-aliasing"
e2e_headless --check blocks.jpg --fix blocks_fixed.png
expect_status 0 "the fixed copy of a JPEG maze"
expect_line "Fixed: 256 cells made red (255, 0, 0)."
expect_line "The maze has a red start now, (31, 31)."
expect_line "Fixed copy: blocks_fixed.png, written as a PNG."
expect_line "Checking the fixed copy: blocks_fixed.png"
expect_line "Verdict: playable, but: 256 red cells."
[ "$(convert blocks_fixed.png -format '%m' info:)" = PNG ] || fail "the fixed copy is not a PNG"
[ "$(compare_fix blocks.jpg blocks_fixed.png)" = 256 ] || fail "not 256 pixels snapped"

# An anti-aliased maze: the start, grass and walls nudged a few steps off,
# some pixels translucent, one grey too far from anything to guess at.
# Unplayable as drawn; its fixed copy is playable but for the grey.
e2e_maze aa.png "#######" "#qw.#.k" "#.#.y.#" "#bhtG.#" "#######"
cp aa.png aa_before.png
e2e_headless --check aa.png
expect_status 1 "the anti-aliased maze"
expect_line "  The usual cause is anti-aliasing or a colour profile: draw with a hard-edged pencil and save a plain PNG with exact colours."
expect_line "  --fix FIXED.png writes a copy with the near misses (5 cells) set to their exact colours."
e2e_headless --check aa.png --fix aa_fixed.png --picture aa_fixed_picture.png
expect_status 1 "the fixed copy still has the grey"
expect_line "Fixed: 1 cell made black (0, 0, 0), 1 made white (255, 255, 255), 1 made red (255, 0, 0), 1 made blue (0, 0, 255), 1 made yellow (255, 255, 0); 3 alphas set to 255."
expect_line "Left as they are: 1 cell of colours more than 8 steps from any meaningful colour, too far off to guess at."
expect_line "The maze has a red start now, (1, 1)."
expect_line "Checking the fixed copy: aa_fixed.png"
expect_line "Start: (1, 1)."
expect_line "  (128, 128, 128): 1 cell: (4, 3)."
expect_line "Verdict: 1 problem: 1 colour that means nothing."
expect_no_line "Transparency:"
cmp -s aa.png aa_before.png || fail "the maze changed"
[ "$(compare_fix aa.png aa_fixed.png)" = 5 ] || fail "not 5 pixels snapped"
# The picture is of the copy: the nudged start is the red start, ringed,
# and no pixel is marked translucent.
expect_pixel aa_fixed_picture.png 32 32 "220 40 40" "the start's floor at the fixed start"
expect_pixel aa_fixed_picture.png 37 37 "255 220 0" "the start's ring"
expect_pixel aa_fixed_picture.png 95 127 "235 235 235" "an opaque grass corner at (2, 3)"
# With the grey painted over as a wall, the copy is playable: the status is the copy's.
e2e_maze aa2.png "#######" "#qw.#.k" "#.#.y.#" "#bht#.#" "#######"
e2e_headless --check aa2.png --fix aa2_fixed.png
expect_status 0 "the fixed copy of an anti-aliased maze"
expect_line "Verdict: playable."
[ "$(compare_fix aa2.png aa2_fixed.png)" = 5 ] || fail "not 5 pixels snapped"

# A near miss of red made red would take the start from the red cell
# before it in reading order: the start stays, and the near-red cell
# becomes what most of its neighbours are (here wall), or, when they are of
# no one kind, is left and said to be.
e2e_maze moves.png "#####" "#R.r#" "#####"
e2e_headless --check moves.png --fix moves_fixed.png
expect_status 0 "a near-red cell after the start"
expect_line "Near red, but not the start: 1 cell made what most of its neighbours are, not red, so the start stays at (1, 1)."
expect_line "Start: (1, 1)."
expect_no_line "The start moves"
e2e_maze torn.png "#####" "#R#.#" "#.r.#" "#####"
e2e_headless --check torn.png --fix torn_fixed.png
expect_status 1 "a near-red cell between wall and floor"
expect_line "Left as they are: 1 cell near red whose neighbours are of no one kind, (2, 2); made red, it would move the start from (1, 1)."
expect_line "Start: (1, 1)."

# The picture's legend, and its mark for translucent pixels: the maze as
# drawn, 7 x 5 cells of 32 pixels, the legend below it.
e2e_headless --check aa.png --picture aa_picture.png
expect_status 1 "the anti-aliased maze's picture"
expect_pixel aa_picture.png 95 127 "255 128 192" "the translucent corner of (2, 3)"
expect_pixel aa_picture.png 127 127 "255 128 192" "the translucent corner of (3, 3)"
expect_pixel aa_picture.png 90 100 "235 235 235" "the grass of (2, 3) beside its corner"
expect_pixel aa_picture.png 95 95 "40 40 40" "no corner on the opaque wall (2, 2)"
# The legend's first swatch, a wall, 10 pixels into the legend below the maze.
expect_pixel aa_picture.png 20 180 "40 40 40" "the legend's wall swatch"
expect_pixel aa_picture.png 9 170 "0 0 0" "the outline of the legend's first swatch"
[ "$(convert aa_picture.png -format '%h' info:)" -gt 400 ] || fail "no legend below the maze"

# The maze is never overwritten by another name for it: another spelling,
# a symbolic link or a second (hard) link.
refused_fix() {  # refused_fix FIX_PATH
  e2e_headless --check aa.png --fix "$1"
  expect_status 2 "--fix $1"
  expect_line "The fixed copy $1 would overwrite the maze image aa.png; nothing checked. To mend the maze in place, give --fix the maze's own path as given: --fix aa.png"
  cmp -s aa.png aa_before.png || fail "--fix $1 changed the maze"
}
refused_fix ./aa.png
refused_fix "$WORK/aa.png"
ln -s aa.png aa_link.png
refused_fix aa_link.png
ln aa.png aa_hard.png
refused_fix aa_hard.png
rm aa_hard.png
# The picture and the copy cannot be one file, however spelt.
e2e_headless --check aa.png --fix out.png --picture ./out.png
expect_status 2 "--fix and --picture on one file"
expect_line "The picture and the fixed copy would be the same file, out.png; nothing checked."
[ ! -e out.png ] || fail "something was written"
mkdir folder.png
e2e_headless --check aa.png --fix folder.png
expect_status 2 "--fix over a folder"
expect_line "Could not write the fixed copy to folder.png: it is a folder, not a regular file; nothing checked."
e2e_headless --check missing.png --fix out.png
expect_status 2 "--fix of a missing maze"
expect_line "Maze image missing.png: no such file."
[ ! -e out.png ] || fail "a copy of nothing was written"

# Named exactly as the maze, --fix mends it in place; with nothing to mend
# the file is left byte for byte.
e2e_maze clean.png "#######" "#R..#.#" "#.#...." "#######"
cp clean.png clean_before.png
e2e_headless --check clean.png --fix clean.png
expect_status 0 "mending a clean maze in place"
expect_line "Fixed: nothing: there are no near misses, and every alpha is 255."
expect_line "Nothing to fix: clean.png is left as it is."
cmp -s clean.png clean_before.png || fail "a clean maze was rewritten"
e2e_headless --check aa2.png --fix aa2.png
expect_status 0 "mending a maze in place"
expect_line "Checking the fixed copy: aa2.png"
expect_line "Verdict: playable."
[ "$(compare_fix aa2_fixed.png aa2.png)" = 0 ] || fail "the maze mended in place differs from its copy"
ls -A | grep -q '^\.tarvish-' && fail "a temporary file was left behind"
echo PASS
