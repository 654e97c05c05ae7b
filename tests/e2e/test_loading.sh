# A level that takes a while to load shows the loading screen, and the
# window stays alive meanwhile: Escape or closing it ends the game with its
# usual last line. The maze's file is held open by a preloaded library
# (hold_open.c) for as long as the test looks, so the load is under way for
# certain whatever the machine's speed. A large maze named on the command
# line is read after the window opens; one that turns out cut short ends
# the game with the line and status of any unreadable maze.
source "$(dirname "$0")/lib.sh" "$@"

maze=assets/mazes/maze_02.png
release="$WORK/release"

# Starts the game in a copy of the assets with the shipped maze's file held.
start_held() {
  rm -f "$release"
  local dir
  dir=$(e2e_copy_assets)
  HOLD_OPEN_PATH=$maze HOLD_OPEN_UNTIL=$release \
    TARVISH_GAME_PRELOAD="${TARVISH_GAME_PRELOAD:-} $E2E_HELPERS/libhold_open.so" e2e_start_in "$dir"
}

# The loading screen in a screenshot: the bar's light frame under the
# centred box, on the dark blue of a window with no world drawn.
expect_loading_screen() {
  e2e_shot "$1"
  local frame box blue
  frame=$(e2e_count "$1" "$OVERLAY_LOADING_BAR_TOP" 'r > 0.8 && g > 0.8 && b > 0.75')
  [ "$frame" -ge 700 ] || fail "no loading bar in $1 ($frame light pixels of 720 on its frame)"
  box=$(e2e_count "$1" "$OVERLAY_LOADING_BOX" 'r < 0.1 && g < 0.1 && b < 0.2')
  [ "$box" -ge 1000 ] || fail "no dark box in $1 ($box pixels)"
  blue=$(e2e_count "$1" "$OVERLAY_LOADING_BARE" 'r < 0.05 && g < 0.05 && b > 0.35 && b < 0.45')
  [ "$blue" -eq 10000 ] || fail "not the bare dark blue around the box in $1 ($blue of 10000)"
}

expect_clean_end() {
  e2e_wait_exit 60
  [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after $1"
  [ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "the last line after $1"
}

if e2e_case "shown while the maze is read, then the maze is played"; then
  start_held
  expect_loading_screen "$WORK/loading.png"
  expect_line "Loading scene from image: $maze..."
  expect_no_line "Time taken to create scene array"
  touch "$release"
  expect_line "re:Time taken to create scene array: [0-9.]+ seconds"
  e2e_wait_change "$WORK/loading.png" "$WORK/played.png" 100000 "the world never replaced the loading screen"
  xdotool key --window "$WID" Escape
  expect_clean_end "Escape in play"
fi

if e2e_case "Escape during the load ends the game"; then
  start_held
  expect_loading_screen "$WORK/loading.png"
  xdotool key --window "$WID" Escape
  touch "$release"
  expect_clean_end "Escape during the load"
fi

if e2e_case "closing the window during the load ends the game"; then
  start_held
  expect_loading_screen "$WORK/loading.png"
  "$CLOSE_WINDOW" "$WID" || fail "could not send WM_DELETE_WINDOW"
  touch "$release"
  expect_clean_end "closing the window during the load"
fi

if e2e_case "a large maze cut short after its header"; then
  # Over a million cells: only its header is read before the window opens.
  e2e_headless --random 1101 --seed 4 --save "$WORK/large.png"
  expect_status 0 "saving a random maze"
  size=$(stat -c %s "$WORK/large.png")
  truncate -s $((size / 2)) "$WORK/large.png"
  STATUS=0
  env LD_PRELOAD="${TARVISH_GAME_PRELOAD:-}" "$GAME" "$WORK/large.png" </dev/null >"$LOG" 2>"$ERR" || STATUS=$?
  expect_status 2 "a large maze cut short"
  grep -qxF "tarvish: maze image $WORK/large.png: the file is cut short: it ends before the image does" "$ERR" ||
    fail "no line naming the maze on standard error"
  ! grep -q "Game successfully ended" "$LOG" || fail "the game said it ended well"
fi

e2e_cases_done
