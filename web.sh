#!/usr/bin/env bash
# Installs what is missing and builds the program as a web page into
# build-web/kelvora.html: one file, the WebAssembly inside, that opens from
# disk in a browser and works offline.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-packages.sh web
# Debian's emscripten runs its tools with Node and finds their modules here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
cmake --build build-web -j"$(nproc)" --target kelvora-page
echo "The page: $PWD/build-web/kelvora.html"
