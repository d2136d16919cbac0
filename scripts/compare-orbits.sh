#!/usr/bin/env bash
# Finds orbits with two kelvora-continue builds and compares what they write
# byte for byte: a stable 1:3 orbit, every period-3 orbit from a grid of
# starts (a saddle among them), the linear oscillator's, a saddle solved as
# its points at once, searches through the damped and the backward starts,
# a branch with its torus, a cascade of doublings, and a branch whose saddle
# is corrected as its points at once.
#   compare-orbits.sh REFERENCE CANDIDATE  (each a command: "qemu-aarch64 PROGRAM" too)
set -euo pipefail
reference="$1"
candidate="$2"
searches=(
  "orbit --a1 3 --a2 5 --a3 1.95"
  "orbit --a1 3 --a2 7 --a3 2.1 --period 3 --starts 12 --steps-per-period 128"
  "orbit --a1 0 --a2 1.5 --a3 1.3 --period 1 --transient-periods 0 --steps-per-period 64"
  "orbit --a1 8 --a2 2 --a3 1 --period 3 --transient-periods 0 --x0 -1.6756718263997867 --y0 0.24736405254211141"
  "orbit --a1 8 --a2 2 --a3 0.8492 --period 3 --starts 6"
  "orbit --a1 3 --a2 5 --a3 1.95 --period 1 --starts 6 --steps-per-period 128"
  "branch --a1 3 --a2 5 --a3 1.5 --along a3 2 --steps-per-period 128 --branch -"
  "branch --a1 5 --a2 5 --a3 2.457 --transient-periods 1000 --along a3 2.4625 --doublings 2 --branch -"
  "branch --a1 3 --a2 5 --a3 2 --along a1 8 --branch -"
)
failed=0
for search in "${searches[@]}"; do
  # shellcheck disable=SC2086
  if ! cmp -s <($reference $search --separator .) <($candidate $search --separator .); then
    echo "DIFFERENT: $search"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "compare-orbits: ${#searches[@]} searches, the same tables"
exit "$failed"
