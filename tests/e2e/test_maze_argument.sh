# A maze named on the command line is played. Its path is relative to the
# working directory, while the game's own files are still found from the
# executable's place (the game runs here from a folder without assets/). A
# maze that cannot be read is a mistake: one line on standard error, status
# 2, and no window opens.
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
blue_room_shown() {
  local share
  e2e_shot "$WORK/blue.png"
  share=$(deep_blue "$WORK/blue.png")
  SEEN="only $share of it is its blue floor"
  awk -v s="$share" 'BEGIN { exit !(s > 0.25) }'
}
e2e_until 10 "the view is not the blue maze's" blue_room_shown
e2e_quit_and_check

# Missing, not an image, cut short, too large: refused before any window,
# the reason on standard error, the path escaped so no name forges a line.
printf 'not an image' > "$WORK/levels/text.png"
head -c $(( $(stat -c %s "$WORK/levels/blue.png") / 2 )) "$WORK/levels/blue.png" > "$WORK/levels/cut.png"
"$MAKE_FIXTURE" truncated-png "$WORK/levels/huge.png" 4096 4096 || fail "no fixture"
forged=$'forged\nGame successfully ended\x1b[2J.png'
for case in "nothere.png:no such file" "text.png:not a PNG or JPEG image" \
            "cut.png:the file is cut short: it ends before the image does" \
            "huge.png:4096 x 4096 pixels, more than the 4194304 cells a maze may have (2048 x 2048)" \
            "$forged:no such file"; do
  name=${case%%:*}; reason=${case#*:}
  status=0
  (cd "$WORK" && exec env LD_PRELOAD="${TARVISH_GAME_PRELOAD:-}" "$GAME" "levels/$name" \
     </dev/null >"$LOG" 2>"$ERR") || status=$?
  [ "$status" -eq 2 ] || fail "levels/$name: exit status $status, expected 2"
  shown=${name//$'\n'/\\n}; shown=${shown//$'\x1b'/\\x1b}
  [ "$(cat "$ERR")" = "tarvish: maze image levels/$shown: $reason" ] ||
    fail "levels/$shown: standard error is not the one line: $(cat "$ERR")"
  [ ! -s "$LOG" ] || fail "levels/$shown: the game started (standard output: $(head -c 200 "$LOG"))"
done
[ -z "$(xdotool search --name '^Tarvish Game$' 2>/dev/null)" ] || fail "a window opened"
echo PASS
