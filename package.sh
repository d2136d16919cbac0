#!/usr/bin/env bash
# Installs what is missing and builds the Debian package
# build-package/kelvora_<version>_<arch>.deb: the two windows, the two
# command-line tools, and the page where emscripten is installed (./web.sh).
# Install it with: apt install ./build-package/kelvora_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-packages.sh run package
# The package's dates are the commit's, so a commit gives the same package.
SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || date +%s)"
export SOURCE_DATE_EPOCH
page=""
if command -v emcmake >/dev/null; then
  ./web.sh
  page="$PWD/build-web/kelvora.html"
fi
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKELVORA_BUILD_TESTS=OFF -DKELVORA_BUILD_BENCH=OFF -DKELVORA_PACKAGE=ON -DKELVORA_PAGE="$page"
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack)
