#!/usr/bin/env bash
# Runs a command on a virtual X server of its own. Xvfb picks a free display
# itself (-displayfd), so servers started side by side never collide, as
# they can with xvfb-run -a, which guesses from lock files. The server does
# not reset when its last client leaves (-noreset): a client connecting
# during such a reset, as one started right after another ends, is refused.
# A server that names its display but takes no clients is replaced.
set -uo pipefail

start_server() {
  local fifo_dir
  fifo_dir=$(mktemp -d)
  mkfifo "$fifo_dir/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo_dir/display" 2>/dev/null &
  server=$!
  number=""
  read -r -t 20 number <"$fifo_dir/display"
  rm -rf "$fifo_dir"
  [ -n "$number" ] || return 1
  for _ in $(seq 1 50); do
    xdpyinfo -display ":$number" >/dev/null 2>&1 && return 0
    kill -0 "$server" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

for attempt in 1 2 3; do
  start_server && break
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  [ "$attempt" = 3 ] && { echo "Xvfb did not start"; exit 1; }
done
export DISPLAY=":$number"
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
