#!/usr/bin/env bash
# The cross checks: the same digits and pixels on other machines, run here.
#  - ARM64 Linux: everything built with the ARM64 cross compiler and Debian's
#    ARM64 Qt, the suite run under qemu-aarch64 (offscreen), and the batch
#    tool's listings and pictures for the table of tests/cross/runs.txt
#    compared with the native build's (build/, which test.sh makes first).
#  - Windows: the core, its tests and the listing driver built with
#    MinGW-w64, run under Wine, and the driver's listings and pictures
#    compared with the native driver's.
# Installs what it needs, like the other scripts.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/ensure-packages.sh cross
jobs="$(nproc)"

echo "== ARM64 under qemu-aarch64"
cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=Release -DKELVORA_BUILD_BENCH=OFF
cmake --build build-arm64 -j"$jobs"
# Left out under emulation, with the reason:
#  - Batch.*, FullTargets.*, ExplorerAgainstTheBatchTool.*, SweepTool.*,
#    ContinueTool.*, BranchOverlay.*, ExplorerWindow.*, ExplorerClipboard.*, Readme.*,
#    the tools' conventions and completion (Tools.Help*, Tools.Version*, Tools.Dash*,
#    Tools.BashCompletes*): they start the batch tool, kelvora-sweep or
#    kelvora-continue (with
#    QProcess, whose clone() with CLONE_PIDFD qemu-user rejects, or through a
#    shell, which cannot start an ARM64 program; the clipboard's test runs
#    under Xvfb); the batch tool itself is compared run by run below, and so
#    are kelvora-continue's tables; the sweep's core is in the suite.
#  - MemoryHeadroom.TheAddressSpaceLimitIsSeen,
#    Sweep.ThreadsThatCannotBeStartedLeaveTheSweepToThoseThatCould: qemu-user
#    keeps address-space limits for itself and does not apply them to the
#    emulated program.
#  - WindowSmoke.*, Program.*, ExplorerProgram.*, WindowPrograms.*: they drive
#    the real X11 platform (the last also starts the windows through a shell,
#    under a limit as another user); the window tests run offscreen like every
#    other test here.
QT_QPA_PLATFORM=offscreen ctest --test-dir build-arm64 --output-on-failure -j"$jobs" \
  -E '^(Batch|FullTargets|ExplorerAgainstTheBatchTool|SweepTool|ContinueTool|BranchOverlay|ExplorerWindow|ExplorerClipboard|Readme)\.|^Tools\.(Help|Version|Dash|BashCompletes)|^MemoryHeadroom\.TheAddressSpaceLimitIsSeen$|^Sweep\.ThreadsThatCannotBeStartedLeaveTheSweepToThoseThatCould$|^WindowSmoke\.|^(Explorer)?Program\.|^WindowPrograms\.'
scripts/compare-runs.sh build/kelvora-batch "qemu-aarch64 build-arm64/kelvora-batch"
scripts/compare-orbits.sh build/kelvora-continue "qemu-aarch64 build-arm64/kelvora-continue"

echo "== Windows under Wine"
# No .NET or HTML engine: the programs are console programs, and their
# installers must not be looked for on a machine without a display.
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
# The prefix is made once, before anything runs in it: otherwise the test
# listings of the parallel build race to create it, and a test that starts
# while the server of that start-up is going down loses its connection
# ("recvmsg: Connection reset by peer", seen once from a fresh clone).
mkdir -p build-windows
wineboot -i
wineserver -w
# One server for everything that follows, booted once and seen to answer
# before anything runs: with the default server, that goes down three
# seconds after its last program, each run that found none booted the prefix
# anew (wineboot, its services), and a run could wait for such a boot for
# ever, no CPU used (seen in the run comparison and in a test's listing at
# build time). A boot that has not answered in two minutes is ended and
# started again.
trap 'wineserver -k 2>/dev/null || true' EXIT
for attempt in 1 2 3; do
  wineserver -p
  timeout 120 wine cmd.exe /c exit 0 && break
  echo "Wine did not answer (attempt $attempt): starting its server again" >&2
  wineserver -k 2>/dev/null || true
  sleep 1
  [ "$attempt" -lt 3 ] || exit 1
done
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DKELVORA_CORE_ONLY=ON
cmake --build build-windows -j"$jobs"
# A test that Wine fails to start (measured: the first of fifteen started at
# once ended within 0.04 s with no output, and passed on every run after)
# runs once more; a failure of its own fails both times.
ctest --test-dir build-windows --output-on-failure -j"$jobs" --repeat until-pass:2
scripts/compare-runs.sh build/listing-driver "scripts/wine-run.sh build-windows/listing-driver.exe"
