#!/usr/bin/env bash
# Runs a few sweeps with two kelvora-sweep builds and compares their files
# (points, runs, picture) byte for byte: an orbit diagram with exponents,
# a map with locked, not periodic and failed runs, runs that fail in their
# first steps, and a staircase of winding numbers with converging runs.
#   compare-sweeps.sh REFERENCE CANDIDATE
set -euo pipefail
reference="$1"
candidate="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sweeps=(
  "--a1 3 --a2 5 --vary a3 1.5 2 60 --lyapunov --steps-per-period 64 --transient-periods 50 --periods 50"
  "--a1 3 --vary a3 0 3 24 --vary a2 0 8 20 --lyapunov --steps-per-period 32 --transient-periods 20 --periods 30"
  "--x0 1e150 --a1 3 --vary a3 0.5 2 12 --lyapunov --steps-per-period 16"
  "--a1 3 --a2 1 --vary a3 1.3 1.8 40 --lyapunov --steps-per-period 64 --picture staircase --plot winding"
)
failed=0
for i in "${!sweeps[@]}"; do
  for side in reference candidate; do
    mkdir -p "$work/$i/$side"
    # shellcheck disable=SC2086
    "${!side}" --separator . ${sweeps[$i]} --points "$work/$i/$side/points.csv" \
      --runs "$work/$i/$side/runs.csv" --png "$work/$i/$side/picture.png"
  done
  for file in points.csv runs.csv picture.png; do
    if ! cmp -s "$work/$i/reference/$file" "$work/$i/candidate/$file"; then
      echo "DIFFERENT $file: ${sweeps[$i]}"
      failed=1
    fi
  done
done
[ "$failed" -eq 0 ] && echo "compare-sweeps: ${#sweeps[@]} sweeps, the same files"
exit "$failed"
