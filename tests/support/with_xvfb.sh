#!/usr/bin/env bash
# Runs a command on a virtual X server of its own. Xvfb picks a free display
# itself (-displayfd), so servers started side by side never collide, as
# they can with xvfb-run -a, which guesses from lock files.
set -uo pipefail
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo_dir/display" 2>/dev/null &
server=$!
read -r -t 20 number <"$fifo_dir/display" || { echo "Xvfb did not start"; kill "$server" 2>/dev/null; exit 1; }
rm -rf "$fifo_dir"
export DISPLAY=":$number"
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
