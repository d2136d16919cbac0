#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest, stage by
# stage; with stage names as arguments, only those (./test.sh native page):
#   native    the Release build in build/ and its tests
#   soft      the suite computing with the software extended type
#             (build-soft/), whose listings and pictures, and sweep files,
#             must equal build/'s byte for byte
#   sanitize  the suite under AddressSanitizer and UndefinedBehaviorSanitizer
#             (build-sanitize/)
#   tsan      the integration's and the sweep's threads, and the journal,
#             under ThreadSanitizer (build-tsan/)
#   fuzz      a short fixed-seed run of the number text fuzzer, built with
#             clang (build-fuzz/)
#   mpi       kelvora-sweep over three MPI ranks (build-mpi/)
#   cross     ARM64 (qemu) and Windows (Wine) against build/
#   page      the WebAssembly core under Node against build/'s listing
#             driver, then the page itself in headless Chromium (build-web/)
#   package   the Debian package (./package.sh, build-package/): lintian,
#             its metadata's validators, and the package installed into a
#             clean Debian root and used there
# soft, cross, page and package compare with build/: asked for without
# native, they have build/ built first.
set -euo pipefail
cd "$(dirname "$0")"
jobs="$(nproc)"
all_stages=(native soft sanitize tsan fuzz mpi cross page package)

native_build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKELVORA_BUILD_TESTS=ON
  cmake --build build -j"$jobs"
}

stage_native() {
  native_build
  ctest --test-dir build --output-on-failure -j"$jobs"
}

soft_configure() {
  cmake -S . -B build-soft -DCMAKE_BUILD_TYPE=Release -DKELVORA_SOFT_EXTENDED=ON -DKELVORA_BUILD_BENCH=OFF
}

stage_soft() {
  soft_configure
  cmake --build build-soft -j"$jobs"
  ctest --test-dir build-soft --output-on-failure -j"$jobs"
  scripts/compare-runs.sh build/kelvora-batch build-soft/kelvora-batch
  scripts/compare-sweeps.sh build/kelvora-sweep build-soft/kelvora-sweep
  scripts/compare-orbits.sh build/kelvora-continue build-soft/kelvora-continue
}

stage_sanitize() {
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_SANITIZE=ON -DKELVORA_BUILD_BENCH=OFF
  cmake --build build-sanitize -j"$jobs"
  LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0" \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
}

# The integration's two threads and the sweep's workers (the core only: Qt
# is not built for it).
stage_tsan() {
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_CORE_ONLY=ON -DKELVORA_SANITIZE_THREAD=ON
  cmake --build build-tsan -j"$jobs" --target forcing_thread_test model_test run_test explore_test sweep_journal_test
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j"$jobs" \
    -R '^(ForcingThread|Integrate|RunComputation|Sweep|SweepJournal|Tangent)\.'
}

stage_fuzz() {
  CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_FUZZ=ON
  cmake --build build-fuzz -j"$jobs"
  ctest --test-dir build-fuzz --output-on-failure
}

# kelvora-sweep over the ranks of an MPI job (Open MPI), in a build of its own.
stage_mpi() {
  ./scripts/ensure-packages.sh mpi
  cmake -S . -B build-mpi -DCMAKE_BUILD_TYPE=Release -DKELVORA_MPI=ON -DKELVORA_BUILD_BENCH=OFF
  cmake --build build-mpi -j"$jobs" --target kelvora-sweep
  ctest --test-dir build-mpi --output-on-failure -R '^MpiSweep\.'
}

stage_cross() {
  ./scripts/cross-check.sh
}

stage_page() {
  ./scripts/ensure-packages.sh web browser
  export NODE_PATH=/usr/share/nodejs
  # The explorer's speed, where its benchmark is asked for, is weighed
  # against the software type's kelvora-sweep, the arithmetic the page
  # computes with; built here when the soft stage has not built it.
  if [ ! -x build-soft/kelvora-sweep ]; then
    soft_configure
    cmake --build build-soft -j"$jobs" --target kelvora-sweep
  fi
  local soft_sweep="$PWD/build-soft/kelvora-sweep"
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKELVORA_BATCH_TOOL="$PWD/build/kelvora-batch" \
    -DKELVORA_SWEEP_TOOL="$PWD/build/kelvora-sweep" -DKELVORA_SOFT_SWEEP_TOOL="$soft_sweep"
  cmake --build build-web -j"$jobs"
  scripts/compare-runs.sh build/listing-driver "node build-web/listing-driver.js"
  ctest --test-dir build-web --output-on-failure -j"$jobs"
}

stage_package() {
  ./package.sh
  # The package's programs are built with hardening flags of their own: they
  # must give build/'s digits and pixels.
  scripts/compare-runs.sh build/kelvora-batch build-package/kelvora-batch
  ctest --test-dir build-package --output-on-failure
}

requested=("$@")
[ ${#requested[@]} -gt 0 ] || requested=("${all_stages[@]}")
for stage in "${requested[@]}"; do
  if [[ " ${all_stages[*]} " != *" $stage "* ]]; then
    echo "usage: $0 [stage ...], the stages: ${all_stages[*]}" >&2
    exit 2
  fi
done
./scripts/ensure-packages.sh test
# In their own order, whatever the order asked; what the later stages compare
# with is built first.
if [[ " ${requested[*]} " != *" native "* && " ${requested[*]} " =~ \ (soft|cross|page|package)\  ]]; then
  native_build
fi
for stage in "${all_stages[@]}"; do
  if [[ " ${requested[*]} " == *" $stage "* ]]; then
    echo "== test.sh: $stage"
    "stage_$stage"
  fi
done
