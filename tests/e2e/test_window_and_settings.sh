# Comfort: settings that stay (a tripled, inverted mouse turns the view as
# three times the motion the other way does; a bad value says so and the
# game plays), any window size (the world fills it, the overlay keeps to
# its corners, 800 x 600 is the frame it always was, F11 fills the screen
# and comes back, the size is kept for next time), a pause that stops the
# clock (P, or another window taking the focus) and F1's controls.
E2E_SCREEN=1600x1000x24
source "$(dirname "$0")/lib.sh" "$@"
mkdir -p "$WORK/levels"
size_of() { identify -format '%wx%h' "$1"; }
# A screenshot into $1 that is $2 (WxH) in size.
shot_of_size() {
  local size
  e2e_shot "$1"
  size=$(size_of "$1")
  SEEN="it is $size"
  [ "$size" = "$2" ]
}
settings="$XDG_CONFIG_HOME/tarvish/settings.ini"

echo "--- --write-settings writes the defaults once, never over a file"
"$GAME" --write-settings </dev/null >"$LOG" 2>"$ERR" || fail "--write-settings failed: $(cat "$ERR")"
grep -qxF "Wrote the default settings to $settings." "$LOG" || fail "no line for the written file"
grep -q '^sensitivity = 0.003$' "$settings" || fail "the file does not hold the defaults"
grep -q '^# ' "$settings" || fail "the file has no comments"
cp "$settings" "$WORK/written.ini"
status=0
"$GAME" --write-settings </dev/null >"$LOG" 2>"$ERR" || status=$?
[ "$status" -eq 1 ] || fail "writing over the file gave status $status"
grep -qF "it is not written over" "$ERR" || fail "no reason given: $(cat "$ERR")"
cmp -s "$settings" "$WORK/written.ini" || fail "the file was changed"

echo "--- what is in the settings file's place is named, on standard error"
mkdir "$WORK/folder.ini"
mkfifo "$WORK/pipe.ini"
ln -s "$WORK/nothing" "$WORK/dangling.ini"
for case in "$WORK/folder.ini:a folder is there, not a file; nothing is written" \
            "$WORK/pipe.ini:a named pipe is there, not a file; nothing is written" \
            "/dev/null:a device is there, not a file; nothing is written" \
            "$WORK/dangling.ini:a link to nothing is there; it is not written over"; do
  e2e_headless --settings "${case%%:*}" --write-settings
  expect_status 1 "--write-settings over ${case%%:*}"
  expect_error_line "tarvish: the settings could not be written to ${case%%:*}: ${case#*:}."
done
[ -p "$WORK/pipe.ini" ] && [ -L "$WORK/dangling.ini" ] || fail "what was there was replaced"
STATUS=0
env -u XDG_CONFIG_HOME HOME=relative "$GAME" --write-settings </dev/null >"$LOG" 2>"$ERR" || STATUS=$?
expect_status 1 "--write-settings with a relative HOME"
expect_error_line "tarvish: the settings could not be written: there is no folder for it (neither XDG_CONFIG_HOME nor HOME names an absolute folder)."

echo "--- --help lists the controls of the file --settings names, before or after it"
printf '[keys]\npause = TAB\n' > "$WORK/tab.ini"
for args in "--help --settings $WORK/tab.ini" "--settings $WORK/tab.ini --help"; do
  # shellcheck disable=SC2086
  e2e_headless $args
  expect_status 0 "$args"
  grep -qxF "  TAB: pause" "$LOG" || fail "$args: the controls are not the file's: $(tail -n 12 "$LOG")"
done

echo "--- a tripled, inverted mouse"
# The same turn two ways: 300 pixels right and 150 up at the default
# sensitivity, and 100 right and 50 down at three times it, inverted, each
# sent as fast as xdotool sends it: every motion counts once, however
# quickly the next one follows. Each run first looks as far down as it can
# (twelve motions of $4 pixels in one go: down at the default, up when
# inverted), so both turn from the same pitch: eleven of them reach the
# limit, in case the game took the first for where the pointer is (it does
# so with the first motion after start-up, which e2e_start makes). Motions
# that come before the game has put the pointer back to the window's centre
# add up from where it was: twelve of 24 stay inside the window, where the
# pointer is seen.
turn() {
  local down=()
  for _ in $(seq 1 12); do down+=(mousemove_relative -- 0 "$4"); done
  e2e_wait_still "$WORK/$1_start.png" 0 "the view never came to rest"
  xdotool "${down[@]}"
  e2e_wait_change "$WORK/$1_start.png" "$WORK/$1_down.png" 2000 "looking down showed nothing"
  e2e_wait_still "$WORK/$1_down.png" 0 "the view never came to rest looking down"
  xdotool mousemove_relative -- "$2" 0 mousemove_relative -- 0 "$3"
  e2e_wait_change "$WORK/$1_down.png" "$WORK/$1.png" 2000 "the mouse turned nothing"
  e2e_wait_still "$WORK/$1.png" 0 "the view never came to rest after the turn"
}
e2e_start
turn default 300 -150 24
e2e_quit_and_check
printf '[mouse]\nsensitivity = 0.009\ninvert_y = true\n[view]\nshow_fps = maybe\n' > "$WORK/fast.ini"
e2e_start_in "$REPO_ROOT" --settings "$WORK/fast.ini"
expect_line "Settings: $WORK/fast.ini: [view] show_fps = \"maybe\" is not true or false; keeping true."
turn fast 100 50 -24
e2e_differ "$WORK/default.png" "$WORK/fast.png"
n=$DIFFERING
[ "$n" -lt 100 ] || fail "the tripled, inverted turn is not the default one ($n pixels differ)"
e2e_quit_and_check

echo "--- any window size"
e2e_maze "$WORK/levels/corridor.png" "#############" "#R..........." "###.#########" "#############"
e2e_start_in "$WORK" levels/corridor.png
e2e_wait_still "$WORK/w800.png" 0 "the view never came to rest"
# Resized: the frame takes the window's size, the world fills it to the
# corners, the frame rate stands top-left and the minimap top-right.
xdotool key m
for size in 1280x720 640x900; do
  xdotool windowsize "$WID" "${size%x*}" "${size#*x}"
  e2e_until 15 "the window is not $size" shot_of_size "$WORK/s$size.png" "$size"
  e2e_wait_still "$WORK/s$size.png" 0 "the view never came to rest at $size"
  w=${size%x*}; h=${size#*x}
  for corner in "5 $((h / 2))" "$((w - 6)) $((h / 2))" "$((w / 2)) $((h - 6))"; do
    e2e_pixel "$WORK/s$size.png" $corner
    read -r r g b <<<"$PIXEL"
    [ $((r + g + b)) -gt 60 ] || fail "at $size the world does not reach ($corner): $r $g $b"
  done
  [ "$(e2e_count "$WORK/s$size.png" "$OVERLAY_FPS_CORNER" 'r > 0.7 && g > 0.7 && b > 0.7')" -gt 20 ] ||
    fail "at $size no frame rate in the top-left corner"
  [ "$(e2e_count "$WORK/s$size.png" "$(overlay_map_corner "$w" "$h")" 'r > 0.7 && g > 0.55 && b < 0.3')" -gt 20 ] ||
    fail "at $size no minimap (its yellow exit) in the top-right corner"
done
xdotool key m
xdotool windowsize "$WID" 800 600
e2e_until 15 "the window did not come back to 800 x 600" shot_of_size "$WORK/back800.png" 800x600
e2e_wait_still "$WORK/back800.png" 0 "the view never came to rest back at 800 x 600"
e2e_differ "$WORK/w800.png" "$WORK/back800.png"
n=$DIFFERING
[ "$n" -eq 0 ] || fail "back at 800 x 600 the frame is not what it was ($n pixels differ)"

echo "--- F11 and back"
xdotool key F11
e2e_until 15 "F11 did not fill the screen" shot_of_size "$WORK/full.png" 1600x1000
xdotool key F11
e2e_until 15 "F11 again did not come back to 800 x 600" shot_of_size "$WORK/unfull.png" 800x600

echo "--- the clock stands while paused and while another window has the focus"
clock() { e2e_shot "$1"; convert "$1" -crop "$OVERLAY_CLOCK" +repage "$1.clock.png"; }
same_clock() { [ "$(compare -metric AE "$1.clock.png" "$2.clock.png" null: 2>&1 | awk '{ printf "%d", $1 }')" -eq 0 ]; }
xdotool keydown w; sleep 0.5; xdotool keyup w
clock "$WORK/c1.png"
clock_runs() { clock "$WORK/c2.png" && ! same_clock "$WORK/c1.png" "$WORK/c2.png"; }
e2e_until 15 "the clock does not run" clock_runs
xdotool key p
e2e_wait_still "$WORK/p1.png" 0 "the paused view never came to rest"
e2e_pixel "$WORK/p1.png" $OVERLAY_MIDDLE
read -r r g b <<<"$PIXEL"
[ $((r + g + b)) -lt 200 ] || fail "no pause panel in the middle ($r $g $b)"
# A second of the game's frames, each a tick: a running clock would show it.
clock "$WORK/p1.png"; e2e_wait_frames 60; clock "$WORK/p2.png"
same_clock "$WORK/p1.png" "$WORK/p2.png" || fail "the clock ran while paused"
xdotool key p
e2e_open_other
xdotool windowfocus --sync "$OTHER"
e2e_wait_still "$WORK/o1.png" 0 "the view never came to rest with the focus elsewhere"
clock "$WORK/o1.png"; e2e_wait_frames 60; clock "$WORK/o2.png"
same_clock "$WORK/o1.png" "$WORK/o2.png" || fail "the clock ran while another window had the focus"
xdotool windowfocus --sync "$WID"
xdotool mousemove --window "$WID" 400 300 click 1
e2e_close_other

echo "--- F1 shows the controls"
e2e_wait_still "$WORK/f0.png" 0 "the view never came to rest"
xdotool key F1
e2e_wait_change "$WORK/f0.png" "$WORK/f1.png" 2000 "F1 showed nothing"
[ "$(e2e_count "$WORK/f1.png" "$OVERLAY_CONTROLS" 'r > 0.7 && g > 0.7 && b > 0.7')" -gt 1500 ] ||
  fail "no controls in the middle"
xdotool key F1
e2e_wait_same "$WORK/f0.png" "$WORK/f2.png" 100 "F1 again did not hide the controls"

echo "--- a size chosen in play is kept"
xdotool windowsize "$WID" 1000 700
e2e_until 15 "the window is not 1000x700" shot_of_size "$WORK/k.png" 1000x700
e2e_quit_and_check
grep -q '^width *= *1000$' "$settings" && grep -q '^height *= *700$' "$settings" ||
  fail "the window's size was not kept: $(cat "$settings")"
grep -q '^sensitivity *= *0.003$' "$settings" && grep -q '^# How far' "$settings" ||
  fail "the other settings or the comments were not kept"

echo "--- forty quick presses of F11, then Escape: the game ends at once"
# Without a window manager each toggle once waited a second for it: forty
# presses held the game, Escape with it, for forty seconds.
presses=()
for _ in $(seq 1 40); do presses+=(F11); done
e2e_start_in "$REPO_ROOT" --settings "$WORK/f11.ini"
xdotool key --delay 20 "${presses[@]}"
e2e_wait_frames 10
e2e_quit_and_check
echo PASS
