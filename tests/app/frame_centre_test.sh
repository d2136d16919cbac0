#!/usr/bin/env bash
# The window under a window manager (openbox) on a virtual X server, run by
# tests/support/with_xvfb.sh with the executable as its argument: the whole
# window, frame included, is centred on the screen, by integer division,
# from its first appearance.
set -uo pipefail
program="$1"
# shellcheck source=../support/x_window.sh
source "$(dirname "$0")/../support/x_window.sh"

openbox >/dev/null 2>&1 &
manager=$!
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
"$program" &
pid=$!
window=$(find_window 100 --class kelvora)
finish() {
  kill "$pid" "$manager" 2>/dev/null
  wait 2>/dev/null
}
[ -n "$window" ] || { echo "FAIL: no window"; finish; exit 1; }
sleep 0.5

read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
finish

frame_x=$((x - left))
frame_y=$((y - top))
want_x=$(((screen_width - (894 + left + right)) / 2))
want_y=$(((screen_height - (561 + top + bottom)) / 2))
echo "frame $left $right $top $bottom; frame corner ($frame_x, $frame_y), centred ($want_x, $want_y)"
if [ "$top" -gt 0 ] && [ "$frame_x" -eq "$want_x" ] && [ "$frame_y" -eq "$want_y" ]; then
  echo PASS
else
  echo FAIL
fi
