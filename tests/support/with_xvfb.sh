#!/usr/bin/env bash
# Runs a command inside a virtual X server of its own:
#
#   with_xvfb.sh [-s "SERVER ARGUMENTS"] COMMAND [ARGUMENT...]
#
# and exits with the command's status. Every test, script and the test
# command itself start their X servers through this.
#
# - The server picks a free display number itself and writes it to us once
#   it accepts connections (-displayfd): servers started at the same moment,
#   as under `ctest -j`, never race for a number, and nothing waits on a
#   guess or a sleep.
# - -noreset: an X server otherwise resets itself whenever its last client
#   disconnects, and a client that connects during the reset is refused. A
#   test that runs a screenshot or xdotool and then starts the game would
#   now and then find the game without a display.
set -euo pipefail

server_args="-screen 0 1024x768x24"
if [ "${1:-}" = "-s" ]; then
  [ $# -ge 2 ] || { echo "with_xvfb.sh: -s needs the server's arguments" >&2; exit 2; }
  server_args=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: with_xvfb.sh [-s \"SERVER ARGUMENTS\"] COMMAND [ARGUMENT...]" >&2; exit 2; }

log=$(mktemp /tmp/with_xvfb_XXXXXX)
# The server's standard output is the pipe we read its display number from.
# shellcheck disable=SC2086
exec {from_server}< <(exec Xvfb -displayfd 1 -noreset -nolisten tcp $server_args 2>"$log")
server_pid=$!
stop_server() {
  kill "$server_pid" 2>/dev/null || true
  rm -f "$log"
}
trap stop_server EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

if ! read -r -t 60 number <&"$from_server" || [ -z "$number" ]; then
  echo "with_xvfb.sh: the virtual X server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
exec {from_server}<&-
export DISPLAY=":$number"
unset XAUTHORITY  # the server takes local clients without a cookie

status=0
"$@" || status=$?
exit "$status"
