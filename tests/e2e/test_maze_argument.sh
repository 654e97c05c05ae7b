# A maze named on the command line is played. Its path is relative to the
# working directory, while the game's own files are still found from the
# executable's place (the game runs here from a folder without assets/). A
# path that cannot be read gets the usual line and an empty level.
source "$(dirname "$0")/lib.sh" "$@"

mkdir -p "$WORK/levels"
# A room of blue floor, 15 cells across, walled round, the red start in its middle.
wall=$(printf '#%.0s' $(seq 15)); side="#$(printf 'B%.0s' $(seq 13))#"; middle="#BBBBBBRBBBBBB#"
rows=("$wall"); for _ in $(seq 6); do rows+=("$side"); done; rows+=("$middle")
for _ in $(seq 6); do rows+=("$side"); done; rows+=("$wall")
python3 "$E2E_DIR/maze_png.py" "$WORK/levels/blue.png" "${rows[@]}" || fail "no maze made"

# Share (0..1) of a screenshot's pixels that are the blue floor's deep blue:
# the shipped maze has next to none, sky and walls none at all.
deep_blue() { convert "$1" -scale 25% -fx '(b > 0.6 && r < 0.3 && g < 0.5) ? 1 : 0' -format '%[fx:mean]' info:; }

e2e_start_in "$WORK" levels/blue.png
expect_line "Loading scene from image: levels/blue.png..."
expect_line "re:Time taken to create scene array: [0-9.]+ seconds"
expect_no_line "file not found"
expect_no_line "Could not"
# Whichever way the camera turned as the pointer came in, it looks down at
# the player standing in the blue room.
seen=""
for _ in $(seq 1 50); do
  e2e_shot "$WORK/blue.png"
  share=$(deep_blue "$WORK/blue.png")
  awk -v s="$share" 'BEGIN { exit !(s > 0.25) }' && { seen=1; break; }
  sleep 0.2
done
[ -n "$seen" ] || fail "the view is not the blue maze's: only $share of it is its blue floor"
e2e_quit_and_check

e2e_start_in "$WORK" levels/nothere.png
expect_line "Loading scene from image: levels/nothere.png..."
expect_line "Could not load scene from image file: levels/nothere.png"
xdotool keydown w; sleep 0.3; xdotool keyup w
e2e_alive || fail "the game ended without its maze"
e2e_quit_and_check
echo PASS
