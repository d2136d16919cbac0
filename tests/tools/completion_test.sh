#!/usr/bin/env bash
# Completes command lines of the tools as bash does on a Tab, through
# bash-completion and the tools' completion script, and checks what is offered.
set -uo pipefail
script=$(realpath "$1")
export LC_ALL=C
batch=$(realpath "$2")
sweep=$(realpath "$3")
continue=$(realpath "$4")
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$script"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
touch runs.csv map.png settings.ini
mkdir out

# The words as bash splits them (an "=" is a word of its own); the last is
# the one being completed. Prints the offers, sorted, on one line.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_LINE=${COMP_LINE// = /=}
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _kelvora_tool "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failed=0
check() {
    local expected=$1
    shift
    local got
    got=$(offers "$@")
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $* -> '$got', expected '$expected'"
        failed=1
    fi
}

files='map.png out runs.csv settings.ini'
# Every option the tool's --help lists, and no other.
for program in "$batch" "$sweep" "$continue"; do
    tool=$(basename "$program")
    listed=$("$program" --help | grep -oE '^  (-h, )?--[a-z0-9-]+' | sed 's/.*--/--/' | sort -u | tr '\n' ' ' | sed 's/ $//')
    if [ "$tool" = kelvora-continue ]; then
        check "$listed" "$tool" orbit --
    else
        check "$listed" "$tool" --
    fi
done
for tool in kelvora-batch kelvora-sweep kelvora-continue; do
    complete -p "$tool" | grep -q -- '-F _kelvora_tool' || { echo "FAIL: no completion for $tool"; failed=1; }
    check '--help' "$tool" --he
    check '' "$tool" --separator ''
    check '' "$tool" --a1 ''
    check '' "$tool" --separator = ''
    check '' "$tool" word
done
check '--a1 --a2 --a3' kelvora-batch --a
check '--time-plot' kelvora-batch --ti
check "$files" kelvora-batch --series ''
check 'map.png' kelvora-batch --time-plot m
check "$files" kelvora-batch --phase-plot = ''
check '--details' kelvora-batch --k 5 --det
# Each option once, the sweep's --vary with its input names.
check '--restart --resume --runs' kelvora-sweep --r
check 'a1 a2 a3 x0 y0' kelvora-sweep --vary ''
check 'a1 a2 a3' kelvora-sweep --vary a
check '' kelvora-sweep --vary a3 ''
check '' kelvora-sweep --vary a3 1 2 ''
check '--periods --picture --plot --png --points' kelvora-sweep --vary a3 1 2 3 --p
check 'a1 a2 a3 x0 y0' kelvora-sweep --vary a3 1 2 3 --vary ''
check '' kelvora-sweep --threads ''
check 'period ratio' kelvora-sweep --colour ''
check 'period' kelvora-sweep --colour = p
check 'staircase' kelvora-sweep --vary a3 1 2 3 --picture s
check 'x y' kelvora-sweep --vary a3 1 2 3 --plot ''
check '' kelvora-sweep --steps-per-period ''
check "$files" kelvora-sweep --runs ''
check 'settings.ini' kelvora-sweep --config s
check "$files" kelvora-sweep --png = ''
# The continuation's command first, then its options.
check 'branch curve orbit' kelvora-continue ''
check 'doubling fold pitchfork' kelvora-continue curve --kind ''
check 'a1 a2 a3' kelvora-continue curve --along a3 2 --second ''
check '' kelvora-continue curve --along a3 2 --second a2 0 ''
check 'orbit' kelvora-continue o
check '--period' kelvora-continue orbit --per
check '' kelvora-continue orbit --starts ''
check 'a1 a2 a3' kelvora-continue branch --along ''
check '' kelvora-continue branch --along a3 ''
check "$files" kelvora-continue branch --along a3 2 --bifurcations ''
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
