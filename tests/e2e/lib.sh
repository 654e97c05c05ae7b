# Shared helpers for the end-to-end tests: each test runs the real game in a
# virtual X server of its own and drives it with real X input (xdotool).
# Usage in a test: source lib.sh "$@"
# (arguments: game binary, close_window, make_fixture)
#
# Strict mode: a command that fails where nothing checks its status ends the
# test with a line naming it, and so does a failed screenshot, comparison or
# pixel reading inside the helpers below, wherever they are called from (a
# test must never pass on a picture that was not taken).

set -euo pipefail
shopt -s inherit_errexit
if [ $# -lt 2 ]; then
  echo "usage: $0 GAME CLOSE_WINDOW [MAKE_FIXTURE]" >&2
  exit 2
fi
GAME=$(readlink -f "$1")
CLOSE_WINDOW=$(readlink -f "$2")
MAKE_FIXTURE=""
if [ -n "${3:-}" ]; then MAKE_FIXTURE=$(readlink -f "$3"); fi
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO_ROOT=$(cd "$E2E_DIR/../.." && pwd)
# The small X programs built beside close_window: wait_frame, other_window.
E2E_HELPERS=$(dirname "$CLOSE_WINDOW")
# Where the overlay stands in the window: the regions the scripts look at.
source "$E2E_DIR/overlay_regions.sh"

# Re-run the calling script inside its own virtual X server.
if [ -z "${TARVISH_E2E_XVFB:-}" ]; then
  export TARVISH_E2E_XVFB=1
  exec bash "$E2E_DIR/../support/with_xvfb.sh" -s "-screen 0 ${E2E_SCREEN:-1024x768x24}" bash "$0" "$@"
fi

WORK=$(mktemp -d /tmp/tarvish_e2e_XXXXXX)
# Best times and settings go to the test's own folder, never the user's.
export XDG_DATA_HOME="$WORK/data"
export XDG_CONFIG_HOME="$WORK/config"
trap 'e2e_cleanup' EXIT
# Where errexit ends the test, the command that failed is named first.
set -o errtrace
trap 'e2e_on_error $? "$BASH_COMMAND" "$LINENO" "${BASH_SOURCE[0]##*/}"' ERR
GAME_PID=""
WID=""
OTHER_PID=""
LOG="$WORK/stdout.txt"
ERR="$WORK/stderr.txt"
# The frames the game started by e2e_start_in has drawn so far (its buffer
# swaps, counted by a preloaded library): e2e_frames, e2e_wait_frames.
FRAMES="$WORK/frames.txt"

e2e_cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -9 "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "$OTHER_PID" ]; then kill "$OTHER_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}

e2e_show_output() {
  echo "--- game stdout ---"; cat "$LOG" 2>/dev/null || true
  echo "--- game stderr ---"; tail -n 30 "$ERR" 2>/dev/null || true
}

fail() {
  echo "FAIL: $*"
  e2e_show_output
  exit 1
}

e2e_on_error() {
  echo "FAIL: status $1 from: $2 (line $3 of $4)"
  # Once, from the test's own shell, not from each shell between.
  if [ "$BASH_SUBSHELL" -eq 0 ]; then e2e_show_output; fi
}

# e2e_until SECONDS MESSAGE COMMAND...: runs COMMAND (a function or a
# command) until it succeeds, a fifth of a second between tries, and fails
# the test with MESSAGE when the tries that fit in SECONDS (whole) are
# spent: a slow COMMAND (a screenshot on a busy machine) stretches the wait
# rather than cutting it short. COMMAND may set SEEN to what it saw last,
# which the failure line then gives. While the game of e2e_start_in runs,
# every wait is on it: once it has ended, COMMAND has a last try (all the
# game printed is out by then) and the test fails at once, saying so.
# COMMAND runs as a condition, where errexit does not act: it must check
# its own steps, as e2e_shot, e2e_differ and e2e_pixel do.
e2e_until() {
  local tries=$(($1 * 5)) message=$2
  shift 2
  SEEN=""
  until "$@"; do
    if [ -n "$GAME_PID" ] && ! e2e_alive; then
      "$@" && return 0
      fail "$message (the game has ended${SEEN:+; $SEEN})"
    fi
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "$message${SEEN:+ ($SEEN)}"
    sleep 0.2
  done
}

# A copy of the shipped assets in a fresh directory, to break on purpose.
# Prints the directory; run the game there with e2e_start_in.
e2e_copy_assets() {
  local dir="$WORK/play"
  mkdir -p "$dir"
  cp -r "$REPO_ROOT/assets" "$dir/"
  echo "$dir"
}

# Fails unless the folder $1 (an installed game's share/tarvish) holds every
# file of the game's data, byte for byte, and nothing else.
e2e_expect_assets() {
  (cd "$REPO_ROOT" && find assets -type f | sort) >"$WORK/source_assets.txt"
  (cd "$1" && find . -type f | sed 's|^\./||' | sort) >"$WORK/installed_assets.txt"
  diff "$WORK/source_assets.txt" "$WORK/installed_assets.txt" >/dev/null ||
    fail "the installed data differs from assets/: $(diff "$WORK/source_assets.txt" "$WORK/installed_assets.txt" | head -n 5 || true)"
  local f
  while IFS= read -r f; do
    cmp -s "$REPO_ROOT/$f" "$1/$f" || fail "$f was installed changed"
  done <"$WORK/source_assets.txt"
}

# Starts the game with its working directory $1 and the arguments after it,
# standard input empty, and waits for its window and its first frame, up to
# a minute (a maze of millions of cells in the sanitizer build on a busy
# machine takes its time). The window appears before the event queue
# exists, and a mouse move made then would be lost; once the first frame is
# drawn, start-up has printed all it prints and the game listens for input.
e2e_start_in() {
  local dir="$1" status=0
  shift
  rm -f "$FRAMES"
  (cd "$dir" && exec env LD_PRELOAD="${TARVISH_GAME_PRELOAD:-} $E2E_HELPERS/libswap_counter.so" \
     SWAP_COUNTER_NOW="$FRAMES" SWAP_COUNTER_LOG=/dev/null "$GAME" "$@" </dev/null >"$LOG" 2>"$ERR") &
  GAME_PID=$!
  WID=$("$E2E_HELPERS/wait_frame" "$GAME_PID" "Tarvish Game" 60) || status=$?
  case "$status" in
    0) [[ $WID =~ ^[0-9]+$ ]] || fail "wait_frame gave '$WID', not a window id" ;;
    3) fail "the game ended before drawing its first frame" ;;
    *) fail "no first frame of a window titled 'Tarvish Game' within 60 s (wait_frame status $status)" ;;
  esac
  # Keyboard focus follows the pointer on a bare X server: put it inside
  # (unless the test wants the pointer left where it was).
  if [ -z "${E2E_LEAVE_POINTER:-}" ]; then
    xdotool mousemove --window "$WID" 400 300
  fi
}

# Runs import on the game's window: import -window "$WID" ARGUMENT...
# import asks for a click on a window when the one it was given is gone, and
# would wait for one for good: the window is looked for first, and import is
# still ended if it takes a minute (the window went in between).
e2e_import() {
  xdotool getwindowgeometry "$WID" >/dev/null 2>&1 || {
    e2e_alive || fail "the game has ended"
    fail "there is no window $WID"
  }
  timeout 60 import -window "$WID" "$@"
}

# A screenshot of the game's window into $1. PNG at zlib level 1 (-quality
# 10): as lossless as import's default and several times cheaper to write.
# A screenshot that cannot be taken fails the test.
e2e_shot() {
  rm -f "$1"
  e2e_import -quality 10 "$1" || fail "could not take a screenshot of the game's window into $1"
  [ -s "$1" ] || fail "the screenshot $1 is empty"
}

# Sets DIFFERING to the number of pixels that differ (by more than 5 %)
# between two screenshots, below the frame-rate line and the goal's lines
# (the top 70 rows), cropped as they are read, with no file in between. A
# screenshot that is missing or cannot be read fails the test: it must
# never count as "nothing changed".
e2e_differ() {
  local out status=0
  out=$(compare -metric AE -fuzz 5% "$1[$OVERLAY_BELOW_TEXT]" "$2[$OVERLAY_BELOW_TEXT]" null: 2>&1) || status=$?
  # compare exits with 0 for alike, 1 for different, 2 on an error.
  [ "$status" -le 1 ] || fail "could not compare $1 with $2: $out"
  [[ $out =~ ^[0-9]+(\.[0-9]+)?(e\+?[0-9]+)?$ ]] || fail "comparing $1 with $2 gave '$out', not a pixel count"
  DIFFERING=$(awk -v n="$out" 'BEGIN { printf "%d", n }')
}

# Takes screenshots into $3 until one differs from $2 by more than ($1 =
# more) or at most ($1 = most) $4 pixels, for up to 15 s; fails with $5 if
# none does.
e2e_wait_differ() { e2e_until 15 "$5" e2e_shot_differs "$@"; }
e2e_shot_differs() {
  e2e_shot "$3"
  e2e_differ "$2" "$3"
  SEEN="$DIFFERING pixels differ"
  if [ "$1" = more ]; then [ "$DIFFERING" -gt "$4" ]; else [ "$DIFFERING" -le "$4" ]; fi
}
e2e_wait_change() { e2e_wait_differ more "$@"; }
e2e_wait_same() { e2e_wait_differ most "$@"; }

# Takes screenshots into $1 until two in a row, a try of e2e_until (a fifth
# of a second) apart, differ by at most $2 pixels: whatever was moving has
# come to rest. Up to 15 s; fails with $3.
e2e_wait_still() {
  rm -f "$1"
  e2e_until 15 "$3" e2e_shot_still "$1" "$2"
}
e2e_shot_still() {
  local next="$WORK/still_next.png"
  if [ ! -e "$1" ]; then
    e2e_shot "$1"  # the first: nothing to compare it with yet
    return 1
  fi
  e2e_shot "$next"
  e2e_differ "$1" "$next"
  mv "$next" "$1" || fail "could not keep the screenshot $next as $1"
  [ "$DIFFERING" -le "$2" ]
}
e2e_start() { e2e_start_in "$REPO_ROOT"; }

# The frames drawn so far by the game e2e_start_in started.
e2e_frames() {
  local n
  n=$(tr -d ' ' <"$FRAMES" 2>/dev/null || true)
  [[ $n =~ ^[0-9]+$ ]] || n=0
  echo "$n"
}

# Waits until the game has drawn $1 more frames, up to 30 s: what stands
# still over them (the clock while paused, the player after the win) would
# have shown a change if it ran, every frame being a tick of the game's.
e2e_wait_frames() {
  e2e_until 30 "the game did not draw $1 frames within 30 s" e2e_frames_reach $(( $(e2e_frames) + $1 ))
}
e2e_frames_reach() {
  local n
  n=$(e2e_frames)
  SEEN="it is at $n"
  [ "$n" -ge "$1" ]
}

# Runs the game with no display at all (the checker, --save, --help and
# the like), standard input empty; sets STATUS. A crash fails the test.
e2e_headless() {
  STATUS=0
  env -u DISPLAY -u WAYLAND_DISPLAY LD_PRELOAD="${TARVISH_GAME_PRELOAD:-}" "$GAME" "$@" \
    </dev/null >"$LOG" 2>"$ERR" || STATUS=$?
  [ "$STATUS" -lt 128 ] || fail "crashed (status $STATUS): $*"
}
expect_status() { [ "$STATUS" -eq "$1" ] || fail "exit status $STATUS, expected $1: $2"; }

# A maze image from rows of letters (see maze_png.py): e2e_maze OUT ROW...
e2e_maze() { python3 "$E2E_DIR/maze_png.py" "$@" || fail "could not make $1"; }

# The number of pixels of a region WxH+X+Y of an image that match an fx
# condition: e2e_count IMAGE REGION CONDITION.
e2e_count() { convert "$1" -crop "$2" +repage -fx "$3 ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:; }

# Opens a small window of another program (other_window) and sets OTHER to
# its id once it shows; it is closed with e2e_close_other or at the end.
e2e_open_other() {
  "$E2E_HELPERS/other_window" "Other Window" &
  OTHER_PID=$!
  e2e_until 10 "the other window did not appear" e2e_other_shows
}
e2e_other_shows() {
  OTHER=$(xdotool search --onlyvisible --name '^Other Window$' 2>/dev/null | head -n 1 || true)
  [ -n "$OTHER" ]
}
e2e_close_other() {
  if [ -n "$OTHER_PID" ]; then kill "$OTHER_PID" 2>/dev/null || true; fi
  OTHER_PID=""
}

# Waits up to $1 seconds for the game to end; sets EXIT_STATUS.
e2e_wait_exit() {
  e2e_until "$1" "the game did not end within $1 s" e2e_ended
  EXIT_STATUS=0
  wait "$GAME_PID" || EXIT_STATUS=$?
  GAME_PID=""
}

e2e_alive() { kill -0 "$GAME_PID" 2>/dev/null; }
e2e_ended() { ! e2e_alive; }

# Ends the game with Escape and checks the clean ending.
e2e_quit_and_check() {
  local status=0
  xdotool keydown Escape sleep 0.1 keyup Escape
  e2e_wait_exit 20
  [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS, expected 0"
  [ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "last line is not 'Game successfully ended'"
  grep -q '^OpenGL error' "$LOG" || status=$?
  [ "$status" -ne 0 ] || fail "the run raised OpenGL errors"
  [ "$status" -eq 1 ] || fail "could not read the game's output $LOG"
}

# Sets PIXEL to "r g b" of pixel (x, y) of an image; an image that cannot be
# read fails the test.
e2e_pixel() {
  local out
  out=$(convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info: 2>&1) ||
    fail "could not read pixel ($2, $3) of $1: $out"
  [[ $out =~ ^[0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "reading pixel ($2, $3) of $1 gave '$out'"
  PIXEL=$out
}

# Waits up to 15 s for a line: start-up goes on printing after the window
# has appeared.
# A line given as "re:PATTERN" is matched as an extended regular expression.
expect_line() {
  case "$1" in
    re:*) e2e_until 15 "missing line: $1" grep -qxE -- "${1#re:}" "$LOG" ;;
    *) e2e_until 15 "missing line: $1" grep -qxF -- "$1" "$LOG" ;;
  esac
}
# A line on standard error, once the game has ended (a headless run).
expect_error_line() { grep -qxF -- "$1" "$ERR" || fail "missing line on standard error: $1"; }
# Waits up to a minute (a walk out of a maze, reloads of a large one, on a
# busy machine) for $1 lines to match the extended regular expression $2.
expect_lines() { e2e_until 60 "fewer than $1 lines like $2 within a minute" e2e_lines_reach "$@"; }
e2e_lines_reach() { [ "$(grep -cE -- "$2" "$LOG" || true)" -ge "$1" ]; }
expect_no_line() {
  local status=0
  grep -qF -- "$1" "$LOG" || status=$?
  [ "$status" -ne 0 ] || fail "unexpected line: $1"
  [ "$status" -eq 1 ] || fail "could not read the game's output $LOG"
}

# Tables of cases. A script with many cases can be shared out among several
# CTest tests that run side by side: a line "# CTest shards: N" in it makes
# tests/CMakeLists.txt add N tests, the K-th run with TARVISH_E2E_SHARD=K/N,
# which plays only the cases numbered K, K + N, K + 2N, ... (from 1, in the
# order the script comes to them). TARVISH_E2E_CASE, an extended regular
# expression, plays only the cases whose names match it. Without either,
# every case is played.
E2E_CASES_SEEN=0
E2E_CASES_RUN=0
E2E_SHARD_K=1
E2E_SHARD_N=1
if [ -n "${TARVISH_E2E_SHARD:-}" ]; then
  if ! [[ $TARVISH_E2E_SHARD =~ ^([1-9][0-9]*)/([1-9][0-9]*)$ ]] || ((BASH_REMATCH[1] > BASH_REMATCH[2])); then
    fail "TARVISH_E2E_SHARD is '$TARVISH_E2E_SHARD', not K/N with 1 <= K <= N"
  fi
  E2E_SHARD_K=${BASH_REMATCH[1]}
  E2E_SHARD_N=${BASH_REMATCH[2]}
fi

# e2e_case NAME: true (and says so) when this run is to play the case NAME.
e2e_case() {
  E2E_CASES_SEEN=$((E2E_CASES_SEEN + 1))
  [ $(((E2E_CASES_SEEN - 1) % E2E_SHARD_N + 1)) -eq "$E2E_SHARD_K" ] || return 1
  if [ -n "${TARVISH_E2E_CASE:-}" ] && ! [[ $1 =~ $TARVISH_E2E_CASE ]]; then return 1; fi
  E2E_CASES_RUN=$((E2E_CASES_RUN + 1))
  echo "--- $1"
}

# The end of a table: a run that played no case has tested nothing.
e2e_cases_done() {
  [ "$E2E_CASES_RUN" -gt 0 ] ||
    fail "no case played of $E2E_CASES_SEEN (TARVISH_E2E_SHARD '${TARVISH_E2E_SHARD:-}', TARVISH_E2E_CASE '${TARVISH_E2E_CASE:-}')"
  echo "PASS ($E2E_CASES_RUN of $E2E_CASES_SEEN cases)"
}
