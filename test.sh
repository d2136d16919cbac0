#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test through
# ctest; then the same suite computing with the software extended type
# (build-soft/), whose listings and pictures must equal the first build's
# byte for byte; then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/), the integration tests under
# ThreadSanitizer (build-tsan/), a short fixed-seed run of
# the number text fuzzer built with clang (build-fuzz/), and the cross checks
# on ARM64 (qemu) and Windows (Wine) against the first build, and the page
# (WebAssembly under Node, then the page itself in headless Chromium).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-packages.sh test
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKELVORA_BUILD_TESTS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-soft -DCMAKE_BUILD_TYPE=Release -DKELVORA_SOFT_EXTENDED=ON -DKELVORA_BUILD_BENCH=OFF
cmake --build build-soft -j"$jobs"
ctest --test-dir build-soft --output-on-failure -j"$jobs"
scripts/compare-runs.sh build/kelvora-batch build-soft/kelvora-batch

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_SANITIZE=ON -DKELVORA_BUILD_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# The integration's two threads under ThreadSanitizer (the core only: Qt is
# not built for it).
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_CORE_ONLY=ON -DKELVORA_SANITIZE_THREAD=ON
cmake --build build-tsan -j"$jobs" --target forcing_thread_test model_test run_test
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j"$jobs" \
  -R '^(ForcingThread|Integrate|RunComputation)\.'

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_FUZZ=ON
cmake --build build-fuzz -j"$jobs"
ctest --test-dir build-fuzz --output-on-failure

./scripts/cross-check.sh

# The page: the core in WebAssembly under Node against the native listing
# driver run by run, then the page in headless Chromium against the batch tool.
./scripts/ensure-packages.sh web browser
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKELVORA_BATCH_TOOL="$PWD/build/kelvora-batch"
cmake --build build-web -j"$jobs"
scripts/compare-runs.sh build/listing-driver "node build-web/listing-driver.js"
ctest --test-dir build-web --output-on-failure -j"$jobs"
