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
  exec bash "$E2E_DIR/../support/with_xvfb.sh" -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

WORK=$(mktemp -d /tmp/tarvish_e2e_XXXXXX)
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

# Starts the game with its working directory $1, standard input empty, and
# waits for its window.
e2e_start_in() {
  local dir="$1"
  (cd "$dir" && exec env LD_PRELOAD="${TARVISH_GAME_PRELOAD:-}" "$GAME" </dev/null >"$LOG" 2>"$ERR") &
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
  # The window appears before the game listens for input: its event queue
  # is set up after the shaders, and a mouse move before that is lost (the
  # view would then start unturned, facing the start cell's wall). The
  # model's line comes after it, whatever assets are missing.
  for _ in $(seq 1 200); do
    grep -q '^Loading model: ' "$LOG" && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during start-up"
    sleep 0.1
  done
  grep -q '^Loading model: ' "$LOG" || fail "start-up did not reach the model within 20 s"
  # Keyboard focus follows the pointer on a bare X server: put it inside.
  xdotool mousemove --window "$WID" 400 300
  sleep 0.5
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
