# Shared helpers for the end-to-end tests: each test runs the real game in a
# virtual X server of its own and drives it with real X input (xdotool).
# Usage in a test: source lib.sh "$@"
# (arguments: game binary, close_window, make_fixture)

set -u
GAME=$(readlink -f "$1")
CLOSE_WINDOW=$(readlink -f "$2")
MAKE_FIXTURE=$(readlink -f "${3:-}")
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO_ROOT=$(cd "$E2E_DIR/../.." && pwd)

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
GAME_PID=""
WID=""
LOG="$WORK/stdout.txt"
ERR="$WORK/stderr.txt"

e2e_cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -9 "$GAME_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}

fail() {
  echo "FAIL: $*"
  echo "--- game stdout ---"; cat "$LOG" 2>/dev/null
  echo "--- game stderr ---"; tail -n 30 "$ERR" 2>/dev/null
  exit 1
}

# A copy of the shipped assets in a fresh directory, to break on purpose.
# Prints the directory; run the game there with e2e_start_in.
e2e_copy_assets() {
  local dir="$WORK/play"
  mkdir -p "$dir"
  cp -r "$REPO_ROOT/assets" "$dir/"
  echo "$dir"
}

# Starts the game with its working directory $1 and the arguments after it,
# standard input empty, and waits for its window.
e2e_start_in() {
  local dir="$1"
  shift
  (cd "$dir" && exec env LD_PRELOAD="${TARVISH_GAME_PRELOAD:-}" "$GAME" "$@" </dev/null >"$LOG" 2>"$ERR") &
  GAME_PID=$!
  WID=""
  for _ in $(seq 1 200); do
    WID=$(xdotool search --onlyvisible --name '^Tarvish Game$' 2>/dev/null | head -n 1)
    [ -n "$WID" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$WID" ]; then
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared"
    fail "no window titled 'Tarvish Game' appeared"
  fi
  # Once the first frame is drawn, start-up has printed all it prints and
  # the game listens for input: the window appears before the event queue
  # exists, and a mouse move made then would be lost.
  e2e_wait_first_frame
  # Keyboard focus follows the pointer on a bare X server: put it inside
  # (unless the test wants the pointer left where it was).
  if [ -z "${E2E_LEAVE_POINTER:-}" ]; then
    xdotool mousemove --window "$WID" 400 300
  fi
}

# A screenshot of the game's window.
e2e_shot() { import -window "$WID" "$1"; }

# Waits up to 15 s for the game's first frame: until then the window is
# black, and every frame has something else (at the least the dark blue
# the game clears to).
e2e_wait_first_frame() {
  for _ in $(seq 1 150); do
    e2e_shot "$WORK/first_frame.png"
    awk -v m="$(convert "$WORK/first_frame.png" -format '%[fx:mean]' info:)" 'BEGIN { exit !(m > 0) }' &&
      return 0
    e2e_alive || fail "the game ended before drawing a frame"
    sleep 0.1
  done
  fail "the game drew no frame within 15 s"
}

# Pixels that differ (by more than 5 %) between two screenshots, below the
# frame-rate line and the goal's lines (the top 70 rows).
e2e_differ() {
  convert "$1" -crop 800x530+0+70 +repage "$WORK/differ_a.png"
  convert "$2" -crop 800x530+0+70 +repage "$WORK/differ_b.png"
  compare -metric AE -fuzz 5% "$WORK/differ_a.png" "$WORK/differ_b.png" null: 2>&1 |
    awk '{ printf "%d", $1 }'
}

# Takes screenshots into $3 until one differs from $2 by more than ($1 =
# more) or at most ($1 = most) $4 pixels, for up to 15 s; fails with $5 if
# none does.
e2e_wait_differ() {
  local n
  for _ in $(seq 1 75); do
    e2e_shot "$3"
    n=$(e2e_differ "$2" "$3")
    if [ "$1" = more ]; then [ "$n" -gt "$4" ] && return 0; else [ "$n" -le "$4" ] && return 0; fi
    sleep 0.2
  done
  fail "$5 ($n pixels differ)"
}
e2e_wait_change() { e2e_wait_differ more "$@"; }
e2e_wait_same() { e2e_wait_differ most "$@"; }

# Takes screenshots into $1 until two in a row 0.2 s apart differ by at most
# $2 pixels: whatever was moving has come to rest. Up to 15 s.
e2e_wait_still() {
  e2e_shot "$1"
  for _ in $(seq 1 75); do
    sleep 0.2
    e2e_shot "$WORK/still_next.png"
    [ "$(e2e_differ "$1" "$WORK/still_next.png")" -le "$2" ] && { cp "$WORK/still_next.png" "$1"; return 0; }
    cp "$WORK/still_next.png" "$1"
  done
  fail "$3"
}
e2e_start() { e2e_start_in "$REPO_ROOT"; }

# Waits up to $1 seconds for the game to end; sets EXIT_STATUS.
e2e_wait_exit() {
  local limit=$(( $1 * 10 ))
  for _ in $(seq 1 "$limit"); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      wait "$GAME_PID"; EXIT_STATUS=$?; GAME_PID=""; return 0
    fi
    sleep 0.1
  done
  fail "the game did not end within $1 s"
}

e2e_alive() { kill -0 "$GAME_PID" 2>/dev/null; }

# Ends the game with Escape and checks the clean ending.
e2e_quit_and_check() {
  xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
  e2e_wait_exit 20
  [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS, expected 0"
  [ "$(tail -n 1 "$LOG")" = "Game successfully ended" ] || fail "last line is not 'Game successfully ended'"
  ! grep -q '^OpenGL error' "$LOG" || fail "the run raised OpenGL errors"
}

e2e_screenshot() { import -window root "$1"; }

# Prints "r g b" of pixel (x, y) of an image.
e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# Waits up to 15 s for a line: start-up goes on printing after the window
# has appeared.
# A line given as "re:PATTERN" is matched as an extended regular expression.
expect_line() {
  for _ in $(seq 1 150); do
    case "$1" in
      re:*) grep -qxE -- "${1#re:}" "$LOG" && return 0 ;;
      *) grep -qxF -- "$1" "$LOG" && return 0 ;;
    esac
    sleep 0.1
  done
  fail "missing line: $1"
}
expect_no_line() { ! grep -qF -- "$1" "$LOG" || fail "unexpected line: $1"; }
