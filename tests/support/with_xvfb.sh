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
# - The session gets a runtime folder of its own (XDG_RUNTIME_DIR), removed
#   at the end: the sound library of every game started in it keeps its
#   files there, where it would otherwise leave a folder in /tmp at each
#   start, and it neither reaches the user's sound server nor starts one.
set -euo pipefail

server_args="-screen 0 1024x768x24"
if [ "${1:-}" = "-s" ]; then
  [ $# -ge 2 ] || { echo "with_xvfb.sh: -s needs the server's arguments" >&2; exit 2; }
  server_args=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: with_xvfb.sh [-s \"SERVER ARGUMENTS\"] COMMAND [ARGUMENT...]" >&2; exit 2; }

log=$(mktemp /tmp/with_xvfb_XXXXXX)
runtime=$(mktemp -d /tmp/with_xvfb_runtime_XXXXXX)
printf 'autospawn = no\n' >"$runtime/client.conf"
# The server's standard output is the pipe we read its display number from.
# shellcheck disable=SC2086
exec {from_server}< <(exec Xvfb -displayfd 1 -noreset -nolisten tcp $server_args 2>"$log")
server_pid=$!
stop_server() {
  kill "$server_pid" 2>/dev/null || true
  rm -rf "$log" "$runtime"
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
export XDG_RUNTIME_DIR=$runtime PULSE_CLIENTCONFIG=$runtime/client.conf

status=0
"$@" || status=$?
exit "$status"
