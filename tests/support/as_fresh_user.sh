#!/usr/bin/env bash
# Runs a command as an ordinary user of its own, whom no other process runs
# as: user ID 2000000000 plus this script's process ID, which the command
# keeps (exec), so that no two of these users are about at once. A limit on
# a user's processes and threads (prlimit --nproc) then counts the
# command's alone, whatever else the machine runs. Needs root.
set -euo pipefail
user=$((2000000000 + $$))
exec setpriv --reuid="$user" --regid="$user" --clear-groups "$@"
