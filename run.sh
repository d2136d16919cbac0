#!/usr/bin/env bash
# Installs what is missing, builds the four programs into build/ and starts
# the window.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-packages.sh run
# A build folder that test.sh has set up (tests on) is used as it is: only
# the programs are built, and nothing is configured back and forth.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKELVORA_BUILD_TESTS=OFF
fi
cmake --build build -j"$(nproc)" --target kelvora kelvora-batch kelvora-explore kelvora-sweep kelvora-continue
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/kelvora
fi
echo "No display to open the window on: running kelvora-batch with the default inputs;"
echo "the plots go to time-plot.png and phase-plot.png."
exec build/kelvora-batch --time-plot time-plot.png --phase-plot phase-plot.png
