#!/usr/bin/env bash
# Both windows started under limits on the user's processes and threads
# (prlimit --nproc, as an ordinary user of its own), on a real X server: a
# limit too tight for the toolkit ends the program at once, saying so; under
# one that holds the window it answers, and the explorer's sweep either says
# in its failure box that it could not start its thread or runs on the
# threads it can start. Arguments: kelvora-explore, kelvora.
set -uo pipefail
explorer=$1
window=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/x_window.sh
source "$here/../support/x_window.sh"
work=$(mktemp -d)
chmod 755 "$work"
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  echo "PASS (needs root to become a user whose threads can be limited)"
  exit 0
fi

# Starts the program ($1) as a user of its own allowed $2 processes and
# threads, with a Russian regional setting (the main window's Enter then
# computes its defaults); its process ID in $pid (the helper and prlimit
# exec it).
start() {
  (cd "$work" && exec env LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 "$here/../support/as_fresh_user.sh" \
     prlimit --nproc="$2" "$1" 2>"$work/err") &
  pid=$!
}

# The processor time the program has taken, its ended threads' included, in
# clock ticks.
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

# The explorer's failure box: its window other than the main one ($win).
box() {
  xdotool search --onlyvisible --pid "$pid" --name '^kelvora-explore$' 2>/dev/null | grep -vx "$win" | head -1
}

# Within ten seconds, the program's window that `xdotool search` finds with
# the arguments is shown, or the program ends.
shown_or_ended() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    [ -n "$(xdotool search --onlyvisible --pid "$pid" "$@" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "no window and no end under --nproc=$limit"
}

# Ended at once with exit code $1, saying why.
refused() {
  wait "$pid"
  local code=$?
  [ "$code" -eq "$1" ] || fail "exit code $code under --nproc=$limit: $(tail -1 "$work/err")"
  grep -q "cannot start: it needs" "$work/err" || fail "under --nproc=$limit: $(tail -1 "$work/err")"
}

# The explorer: a limit below its needs ends it with exit code 1; above,
# Alt+В either brings the failure box saying no thread could be started for
# the runs (dismissed with Enter), or runs a sweep (the default one takes a
# second of a processor's time) and is idle again, twice.
for limit in 3 4 5 6 7 9; do
  start "$explorer" "$limit"
  if ! shown_or_ended --name "Исследование генератора"; then
    refused 1
    continue
  fi
  sleep 1  # what the toolkit starts after the first paint
  win=$(find_window 10 --pid "$pid" --name "Исследование генератора")
  focus_window "$win" || fail "the window takes no focus under --nproc=$limit"
  for sweep in 1 2; do
    # Alt+В until it is seen: xdotool maps a Cyrillic letter for the moment
    # of the press only, and a busy program may read it after.
    before=$(cpu)
    box=""
    ran=""
    for _ in $(seq 1 10); do
      xdotool key alt+Cyrillic_ve
      for _ in $(seq 1 15); do
        sleep 0.2
        box=$(box)
        [ -n "$box" ] && break 2
        [ $(($(cpu) - before)) -ge 5 ] && break 2
      done
    done
    if [ -z "$box" ]; then
      last=$(cpu)
      for _ in $(seq 1 300); do
        sleep 0.2
        box=$(box)
        [ -n "$box" ] && break
        now=$(cpu)
        [ $((now - before)) -ge 50 ] && [ $((now - last)) -le 2 ] && { ran=yes; break; }
        last=$now
      done
    fi
    if [ -n "$box" ]; then
      focus_window "$box" || fail "the box takes no focus under --nproc=$limit"
      return_until_gone box || fail "the box stays under --nproc=$limit"
      focus_window "$win" || fail "the window takes no focus back under --nproc=$limit"
    else
      [ -n "$ran" ] || fail "sweep $sweep neither told nor ran under --nproc=$limit"
    fi
  done
  kill -0 "$pid" 2>/dev/null || fail "ended under --nproc=$limit: $(tail -1 "$work/err")"
  grep -q "Thread creation error" "$work/err" && fail "the toolkit could not start a thread under --nproc=$limit"
  kill -TERM "$pid"
  wait "$pid"
done

# The main window: below its needs it ends with exit code 0; above, Enter
# computes and Alt+З closes it.
for limit in 3 4 6; do
  start "$window" "$limit"
  if ! shown_or_ended --class kelvora; then
    refused 0
    continue
  fi
  win=$(find_window 10 --pid "$pid" --class kelvora)
  focus_window "$win" || fail "the main window takes no focus under --nproc=$limit"
  xdotool key Return
  close_with_alt_ze "$pid" || fail "Alt+З did not close the main window under --nproc=$limit"
  wait "$pid"
  code=$?
  [ "$code" -eq 0 ] || fail "exit code $code of the main window under --nproc=$limit"
  grep -q "Thread creation error" "$work/err" && fail "the toolkit could not start a thread under --nproc=$limit"
done
echo "PASS"
