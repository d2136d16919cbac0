#!/usr/bin/env bash
# Runs a Windows program under Wine: the cross build's emulator, for the test
# listings at build time and the tests. A program of the suite ends within
# seconds; one that has not ended in five minutes is Wine's stall (seen at
# start-up and at exit, no CPU used), said on stderr and run once more. Each
# attempt's output is kept apart, so only the run that ended is passed on.
set -uo pipefail
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
code=0
for attempt in 1 2; do
  timeout --kill-after=10 300 wine "$@" >"$out" 2>"$err"
  code=$?
  if [ "$code" -ne 124 ] && [ "$code" -ne 137 ]; then
    cat "$out"
    cat "$err" >&2
    exit "$code"
  fi
  echo "wine-run.sh: '$1' stalled (attempt $attempt)" >&2
done
exit "$code"
