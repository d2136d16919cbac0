#!/usr/bin/env bash
# The real program under a virtual X server, driven as a user would: run by
# tests/support/with_xvfb.sh with the executable as its argument. With a Russian regional
# setting, Enter right after start computes the defaults, a click on the
# phase plot puts it on the clipboard, and Alt+З closes the program with exit
# code 0. With a decimal-point setting the same Enter brings up the failure
# box captioned with the application title; OK dismisses it. Then Alt in a
# second keyboard layout, and a listing under a memory limit.
set -uo pipefail
program="$1"
# shellcheck source=../support/x_window.sh
source "$(dirname "$0")/../support/x_window.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

start() {
  LANG="$1" LC_ALL="$1" "$program" &
  pid=$!
  window=$(find_window 100 --class kelvora)
  [ -n "$window" ] || fail "no window"
  focus "$window"
}

focus() {
  focus_window "$1" || fail "window $1 does not take the focus"
}

# Alt+З ends the program with exit code 0.
stop() {
  close_with_alt_ze "$pid" || fail "Alt+З did not close the program"
  wait "$pid"
  local code=$?
  [ "$code" -eq 0 ] || fail "exit code $code"
}

click_at() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.2
}

# OK on the failure box, waited for up to $1 tenths of a second; the focus
# goes back to the window.
dismiss_box() {
  local box
  box=$(find_window "$1" --name '^kelvora$')
  [ -n "$box" ] || fail "no failure box"
  focus "$box"
  return_until_gone failure_box || fail "the box stays"
  focus "$window"
}

failure_box() { xdotool search --onlyvisible --name '^kelvora$' 2>/dev/null; }

# A click on the phase plot, repeated until the Compute has drawn and the copy
# has reached the clipboard. The plot lies at (400, 8) in the window, 489 × 401.
copy_phase_plot() {
  xclip -selection clipboard -i /dev/null
  for _ in $(seq 1 50); do
    click_at 600 200
    xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep image/png >/dev/null && return
  done
  fail "no plot on the clipboard"
}

# PNG width and height, from the IHDR chunk.
png_size() {
  od -An -tu1 -j16 -N8 | awk '{ printf "%dx%d\n", ($1*2^24)+($2*2^16)+($3*2^8)+$4, ($5*2^24)+($6*2^16)+($7*2^8)+$8 }'
}

start ru_RU.UTF-8
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
[ "$geometry" = "894x561" ] || fail "client area $geometry"
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "kelvora", "kelvora"' ] || fail "class $class"
xdotool key Return
copy_phase_plot
size=$(xclip -selection clipboard -t image/png -o | png_size)
[ "$size" = "489x401" ] || fail "clipboard image $size"
stop

start en_US.UTF-8
xdotool key Return
dismiss_box 50
stop

# With a us,ru keyboard and the Latin layout active, Alt+D (the key of В)
# computes, and Alt with a letter that is no accelerator types nothing: a
# later Enter in the field computes without a failure box.
setxkbmap -layout us,ru || fail "setxkbmap"
start ru_RU.UTF-8
click_at 330 306  # into x0
xdotool key alt+x alt+d
copy_phase_plot
click_at 330 306
xdotool key Return
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^kelvora$' 2>/dev/null)" ] || fail "Alt typed into x0"
stop
setxkbmap -layout us

# AddressSanitizer's shadow memory takes terabytes of address space: no limit
# on it can be set in that build.
# (grep reads all of ldd's output: with -q it could stop early, ldd would
# die of SIGPIPE, and pipefail would make the test go on.)
if ldd "$program" | grep libasan >/dev/null; then
  echo "PASS"
  exit 0
fi

# Under an address-space limit 300 MB above what the program maps, a
# detailed listing of 10^6 points (the series take 32 MB, the listing about
# 750 MB) ends in the failure box ("Out of memory"), and the program goes on.
start ru_RU.UTF-8
mapped=$(( $(cut -d' ' -f1 "/proc/$pid/statm") * $(getconf PAGESIZE) ))
prlimit --pid "$pid" --as=$(( mapped + 300000000 )) || fail "prlimit"
click_at 330 386  # into k
xdotool key ctrl+a
xdotool type 1000000
click_at 272 496  # the details check box
click_at 330 386
xdotool key Return
dismiss_box 600
kill -0 "$pid" 2>/dev/null || fail "the program ended"
stop

# Under an address-space limit, another program reading the listing's
# selection or pasting a large text never ends the program: what does not fit
# is refused (the other program gets nothing; a paste or copy the user asked
# for shows "Out of memory."), and the window keeps its listing.
batch="$(dirname "$program")/kelvora-batch"
start ru_RU.UTF-8
click_at 330 386  # into k
xdotool key ctrl+a
xdotool type 200000
click_at 272 496  # the details check box
click_at 330 386
xdotool key Return
sleep 4
limit_above() {
  local mapped=$(( $(cut -d' ' -f1 "/proc/$pid/statm") * $(getconf PAGESIZE) ))
  prlimit --pid "$pid" --as=$(( mapped + $1 )): || fail "prlimit"
}
# 100 MB above what is mapped: the 17 MB selection (100 MB to take out of the
# box) does not fit.
limit_above 100000000
echo before | xclip -selection clipboard -i
click_at 100 400  # into the listing
xdotool key ctrl+a
[ -z "$(timeout 20 xclip -selection primary -o 2>/dev/null)" ] || fail "the selection was served"
kill -0 "$pid" 2>/dev/null || fail "serving the selection ended the program"
[ -z "$(xdotool search --onlyvisible --name '^kelvora$' 2>/dev/null)" ] || fail "a box for the selection"
xdotool key ctrl+c
dismiss_box 50
[ "$(xclip -selection clipboard -o)" = "before" ] || fail "the clipboard changed"
# 600 MB above: a 60 MB text read from the clipboard, too large for the box
# and a field, is refused.
limit_above 600000000
head -c 60000000 /dev/zero | tr '\0' '7' | xclip -selection clipboard -i
click_at 100 400
xdotool key ctrl+v
dismiss_box 100
click_at 330 410  # into A1
xdotool key ctrl+v
dismiss_box 100
kill -0 "$pid" 2>/dev/null || fail "the paste ended the program"
# With room, the selection is served: the listing as it was, A1 as it was.
limit_above 3000000000
click_at 100 400
xdotool key ctrl+a
"$batch" --separator , --k 200000 --details > "$WORK/listing"
timeout 60 xclip -selection primary -o > "$WORK/served"
printf '\n' >> "$WORK/served"
cmp -s "$WORK/listing" "$WORK/served" || fail "the served listing differs"
stop

# Started under address-space limits too tight for the toolkit (its threads,
# its platform plugin), the program never hangs nor aborts: within seconds it
# either shows its window or ends saying why, with exit code 0.
for limit in 80000000 90000000 100000000 120000000; do
  prlimit --as=$limit "$program" 2>"$WORK/start-err" &
  pid=$!
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    [ -n "$(xdotool search --onlyvisible --class kelvora 2>/dev/null)" ] && break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    [ -n "$(xdotool search --onlyvisible --class kelvora 2>/dev/null)" ] || fail "no window and no end at $limit"
    window=$(find_window 10 --class kelvora)
    focus "$window"
    stop
  else
    wait "$pid"
    code=$?
    [ "$code" -eq 0 ] || fail "exit code $code at $limit"
    [ "$(tail -1 "$WORK/start-err")" = "Out of memory." ] || fail "at $limit: $(tail -1 "$WORK/start-err")"
  fi
done
echo "PASS"
