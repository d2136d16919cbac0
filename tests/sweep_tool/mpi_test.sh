#!/usr/bin/env bash
# kelvora-sweep over the ranks of an MPI job: the same files as one process,
# to files or to devices, a job stopped or a rank lost and the sweep resumed,
# one message for a usage error; the same for a sweep whose runs follow each
# other (followed-PART).
# Run by ctest, one part at a time: mpi_test.sh KELVORA_SWEEP PART
set -euo pipefail
sweep="$1"
part="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mpi=(mpirun --oversubscribe --allow-run-as-root --bind-to none -np 3)
# With the exponents, so that every field of a run's record crosses the ranks.
inputs=(--separator . --a1 3 --a2 5 --vary a3 1.5 2 1500 --transient-periods 50 --periods 50 --lyapunov --threads 1)
# The followed parts: a map whose rows follow the 1:3 response down where it
# coexists with 1:1, so that a run started anywhere but where the one before
# it ended comes out otherwise.
if [[ $part == followed-* ]]; then
  inputs=(--separator . --a2 7 --vary a3 2.2 2 1000 --vary a1 2.95 3.05 6 --follow --transient-periods 50
          --periods 50 --threads 1)
  part=${part#followed-}
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files of one process alone, to compare with.
reference() {
  "$sweep" "${inputs[@]}" --points one.csv --runs one-runs.csv --png one.png
}

same_as_reference() {
  cmp one.csv points.csv && cmp one-runs.csv runs.csv && cmp one.png map.png || fail "$1: the files differ"
  [ ! -e runs.csv.journal ] || fail "$1: the journal is left"
}

# Waits until the job's journal holds some runs.
wait_for_journal() {
  for _ in $(seq 1 600); do
    [ "$(stat -c %s runs.csv.journal 2>/dev/null || echo 0)" -gt 20000 ] && return
    sleep 0.01
  done
  fail "no journal"
}

# Waits until no process of the job is left.
wait_for_the_end() {
  for _ in $(seq 1 1000); do
    pgrep -f -- "--png map.png" >/dev/null || return 0
    sleep 0.01
  done
  fail "the job's processes are still there"
}

job=("${mpi[@]}" "$sweep" "${inputs[@]}" --points points.csv --runs runs.csv --png map.png)

case "$part" in
  same-files)
    reference
    "${job[@]}"
    same_as_reference "three ranks"
    ;;
  stopped-and-resumed)
    reference
    "${job[@]}" &
    mpirun=$!
    wait_for_journal
    kill -TERM "$mpirun"
    wait "$mpirun" && fail "the stopped job reported success"
    wait_for_the_end
    [ ! -e points.csv ] && [ ! -e runs.csv ] && [ ! -e map.png ] || fail "a stopped job wrote its files"
    "${job[@]}" --resume
    same_as_reference "resumed after SIGTERM"
    ;;
  lost-rank)
    reference
    "${job[@]}" &
    mpirun=$!
    wait_for_journal
    # Rank 1 is killed as a node that goes down would lose it.
    for pid in $(pgrep -f -- "--png map.png"); do
      if tr '\0' '\n' </proc/"$pid"/environ 2>/dev/null | grep -qx OMPI_COMM_WORLD_RANK=1; then
        kill -KILL "$pid"
      fi
    done
    wait "$mpirun" && fail "the job without a rank reported success"
    wait_for_the_end
    "${job[@]}" --resume
    same_as_reference "resumed after a lost rank"
    ;;
  devices)
    # No journal (no file of its own): the runs wait for those before them.
    # The points go through a pipe, standard error keeping what the sweep
    # says of its runs.
    reference
    mkfifo points.pipe
    cat points.pipe >points.csv &
    reader=$!
    "${mpi[@]}" "$sweep" "${inputs[@]}" --runs - --points points.pipe >runs.csv ||
      fail "to standard output and a pipe: exit $?"
    wait "$reader"
    "${mpi[@]}" "$sweep" "${inputs[@]}" --png /dev/stdout >map.png || fail "a picture to standard output: exit $?"
    same_as_reference "to devices"
    "${mpi[@]}" "$sweep" "${inputs[@]}" --png /dev/null 2>err || fail "to /dev/null: exit $?"
    "$sweep" "${inputs[@]}" --png /dev/null 2>one-err
    cmp one-err err || fail "to /dev/null: $(cat err)"
    # Rank 1 held up for a second: the others run only so far ahead of the
    # runs it holds, then wait, and every run still comes out in its place.
    many=(--separator . --a1 3 --a2 5 --vary a3 1.5 2 20000 --transient-periods 5 --periods 5)
    "$sweep" "${many[@]}" --threads 4 --runs one-many.csv
    "${mpi[@]}" "$sweep" "${many[@]}" --threads 1 --runs - >many.csv &
    mpirun=$!
    for _ in $(seq 1 1000); do
      [ "$(stat -c %s many.csv)" -gt 100000 ] && break
      sleep 0.01
    done
    for pid in $(pgrep -f -- "--vary a3 1.5 2 20000"); do
      if tr '\0' '\n' </proc/"$pid"/environ 2>/dev/null | grep -qx OMPI_COMM_WORLD_RANK=1; then
        kill -STOP "$pid"
        sleep 1
        kill -CONT "$pid"
      fi
    done
    wait "$mpirun" || fail "with a rank held up: exit $?"
    cmp one-many.csv many.csv || fail "with a rank held up: the runs differ"
    ;;
  usage-error)
    set +e
    "${mpi[@]}" "$sweep" --vary a3 1 2 0 2>err >/dev/null
    code=$?
    set -e
    [ "$(grep -c "kelvora-sweep: option --vary a3: N needs a whole number from 1 to 2147483647, not '0'" err)" -eq 1 ] || fail "$(cat err)"
    [ "$code" -ne 0 ] || fail "a usage error ended with 0"
    ;;
  *)
    fail "unknown part $part"
    ;;
esac
echo "PASS: $part"
