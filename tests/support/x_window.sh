# Finding, focusing and closing the program's window on an X server, for the
# scripts that drive the real program with xdotool (sourced by them).

# The first visible window that `xdotool search` finds with the arguments
# after $1, waited for up to $1 tenths of a second; nothing if none came.
find_window() {
  local tenths="$1" found=""
  shift
  for _ in $(seq 1 "$tenths"); do
    found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

# Gives a window the keyboard focus and waits until it has it; fails when
# it does not take it within ten seconds.
focus_window() {
  for _ in $(seq 1 100); do
    xdotool windowfocus "$1" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && { sleep 0.2; return 0; }
    sleep 0.1
  done
  return 1
}

# Alt+З (Закрыть) to the focused window until the process $1 has ended;
# fails when it is still running after twenty presses. The X keymap has no
# Cyrillic letters, so xdotool maps one for the moment of the key press; a
# busy program may read the press after the map is gone, hence the repeats.
close_with_alt_ze() {
  for _ in $(seq 1 20); do
    xdotool key alt+Cyrillic_ze
    for _ in $(seq 1 10); do
      kill -0 "$1" 2>/dev/null || return 0
      sleep 0.1
    done
  done
  return 1
}

# Return to the focused box, then up to five seconds for the command given
# ($@, which prints the box's window while it is shown) to print nothing;
# fails when the box stays.
return_until_gone() {
  xdotool key Return
  for _ in $(seq 1 50); do
    [ -z "$("$@")" ] && return 0
    sleep 0.1
  done
  return 1
}
