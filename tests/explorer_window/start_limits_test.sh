#!/usr/bin/env bash
# kelvora-explore started under address-space limits, on a real X server:
# from limits where the system's loader refuses it to ones where it runs, it
# never aborts, crashes or hangs: within seconds it shows its window or ends
# with "Out of memory." and exit code 1.
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# AddressSanitizer's shadow memory takes terabytes of address space: no limit
# on it can be set in that build. (grep reads all of ldd's output, so that
# ldd does not die of SIGPIPE.)
if ldd "$program" | grep libasan >/dev/null; then
  echo "PASS"
  exit 0
fi

for megabytes in 70 80 90 100 120 160 200 236 238 240 245 250 255 300 320 340 360 400 420 450 500; do
  limit=$((megabytes * 1000000))
  prlimit --as=$limit "$program" >/dev/null 2>"$work/err" &
  pid=$!
  shown=""
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    shown=$(xdotool search --onlyvisible --name "Исследование генератора" 2>/dev/null)
    [ -n "$shown" ] && break
    sleep 0.1
  done
  if [ -n "$shown" ]; then
    sleep 1  # what the toolkit starts after the first paint
    kill -0 "$pid" 2>/dev/null || fail "ended after showing its window at $megabytes MB: $(tail -1 "$work/err")"
    kill -TERM "$pid"
    wait "$pid"
    continue
  fi
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "no window and no end at $megabytes MB"; }
  wait "$pid"
  code=$?
  last=$(tail -1 "$work/err")
  if [ "$code" -eq 127 ]; then
    # The system's loader: a library it could not map, or its own
    # allocation that failed ("out of memory", its words).
    [[ "$last" == *"error while loading shared libraries"* || "$last" == "out of memory" ]] ||
      fail "at $megabytes MB: $last"
    continue
  fi
  [ "$code" -eq 1 ] || fail "exit code $code at $megabytes MB: $last"
  [ "$last" = "Out of memory." ] || fail "at $megabytes MB: $last"
done
echo "PASS"
