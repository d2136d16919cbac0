#!/usr/bin/env bash
# Runs the table of tests/cross/runs.txt with two batch tools and compares
# everything a user gets: the listing, the failure text, the exit code and
# both pictures, byte for byte.
#   compare-runs.sh "REFERENCE COMMAND" "CANDIDATE COMMAND"
# Each command is a kelvora-batch invocation (it may start with an emulator).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
reference="$1"
candidate="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # command, directory, options
  local command="$1" dir="$2"
  shift 2
  mkdir -p "$dir"
  local attempt code
  # A run takes seconds even under an emulator. One that has not ended in
  # ten minutes is an emulator's stall, not the program's result: it is
  # said and run once more, so that a stall fails the comparison instead of
  # holding it until the CI's limit.
  for attempt in 1 2; do
    set +e
    # shellcheck disable=SC2086
    timeout --kill-after=10 600 $command "$@" --details --time-plot "$dir/time.png" \
      --phase-plot "$dir/phase.png" >"$dir/listing" 2>"$dir/errors"
    code=$?
    set -e
    [ "$code" -ne 124 ] && [ "$code" -ne 137 ] && break
    echo "STALLED (attempt $attempt): $command $*" >&2
  done
  echo "$code" >"$dir/exit"
  # Only the failure text, the last line, is the program's; what an emulator
  # or a runtime prints before it is not compared. The Wine wrapper's note of
  # a stalled attempt is said here, not taken for the program's line (a run
  # that ends without a failure prints none after it).
  grep '^wine-run.sh: ' "$dir/errors" >&2 || true
  grep -v '^wine-run.sh: ' "$dir/errors" | tail -n 1 >"$dir/failure" || true
}

# What of the candidate's run differs from the reference's: the names of the
# outputs, none when they are the same.
differences() {  # run number
  local f a b
  for f in listing failure exit time.png phase.png; do
    a="$work/$1/reference/$f"
    b="$work/$1/candidate/$f"
    if [ -e "$a" ] || [ -e "$b" ]; then
      cmp -s "$a" "$b" 2>/dev/null || echo "$f"
    fi
  done
}

runs=0
differ=0
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  runs=$((runs + 1))
  read -r -a options <<<"$line"
  run "$reference" "$work/$runs/reference" "${options[@]}"
  run "$candidate" "$work/$runs/candidate" "${options[@]}"
  found="$(differences "$runs")"
  # An emulator fails now and then to run a program at all (seen once under
  # Wine: no listing, no pictures); a difference the program makes is made
  # again, so the candidate is run once more before one is counted.
  if [ -n "$found" ]; then
    echo "differed once ($(echo $found)), run again: $line" >&2
    rm -rf "$work/$runs/candidate"
    run "$candidate" "$work/$runs/candidate" "${options[@]}"
    found="$(differences "$runs")"
  fi
  for f in $found; do
    echo "DIFFERENT $f for: $line" >&2
    differ=$((differ + 1))
  done
  [ -n "$found" ] && continue
  lines=$(wc -l <"$work/$runs/reference/listing")
  echo "same: $line ($lines lines, exit $(cat "$work/$runs/reference/exit"))"
done <"$here/tests/cross/runs.txt"

if [ "$differ" -ne 0 ]; then
  echo "FAIL: $differ differences in $runs runs" >&2
  exit 1
fi
echo "PASS: $runs runs identical"
