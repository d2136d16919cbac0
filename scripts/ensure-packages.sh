#!/usr/bin/env bash
# Installs the Debian packages that building and running need ("run"), or
# those and what the tests and benchmarks need as well ("test"), or what the
# cross checks need ("cross": the ARM64 cross compiler with ARM64 builds of
# the libraries from Debian's multiarch, qemu to run them, MinGW-w64 and
# Wine), Open MPI for the sweep on a cluster ("mpi"), or what the page needs
# ("web": emscripten and Node) and its tests
# ("browser": Chromium, its WebDriver, Selenium and PIL for Debian's Python),
# or what building the Debian package and checking it need ("package");
# one or more of these, and only the packages that are missing, so a machine
# that has them all is left untouched.
set -euo pipefail

run_packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libxkbcommon-dev libxkbcommon-x11-dev libcli11-dev
  fonts-dejavu-core fonts-liberation2
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
  libmpfr-dev libgmp-dev
  xvfb xauth x11-utils x11-xkb-utils xclip xdotool openbox bash-completion
  clang libclang-rt-14-dev
)
cross_packages=(
  g++-aarch64-linux-gnu qemu-user
  qt6-base-dev:arm64 libxkbcommon-dev:arm64 libxkbcommon-x11-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libmpfr-dev:arm64 libgmp-dev:arm64
  g++-mingw-w64-x86-64 wine wine64
)
mpi_packages=(libopenmpi-dev openmpi-bin)
web_packages=(emscripten nodejs python3 cmake make)
browser_packages=(chromium chromium-driver python3-selenium python3-pil)
package_packages=(dpkg-dev file lintian appstream desktop-file-utils mmdebstrap)

[ $# -gt 0 ] || { echo "usage: $0 run|test|cross|mpi|web|browser|package ..." >&2; exit 2; }
packages=()
for mode in "$@"; do
  case "$mode" in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${run_packages[@]}" "${test_packages[@]}") ;;
    cross) packages+=("${cross_packages[@]}") ;;
    mpi) packages+=("${mpi_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    browser) packages+=("${browser_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    *) echo "usage: $0 run|test|cross|mpi|web|browser|package ..." >&2; exit 2 ;;
  esac
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
if [[ " $* " == *" cross "* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
