#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
