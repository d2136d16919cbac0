#!/usr/bin/env bash
# Installs what the cross checks need, and only what is missing: the ARM64
# cross compiler with ARM64 builds of the libraries (Debian's multiarch) and
# the emulator to run them; MinGW-w64 and Wine for the Windows build.
set -euo pipefail

packages=(
  g++-aarch64-linux-gnu qemu-user
  qt6-base-dev:arm64 libxkbcommon-dev:arm64 libxkbcommon-x11-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libmpfr-dev:arm64 libgmp-dev:arm64
  g++-mingw-w64-x86-64 wine wine64
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

update_needed=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
  update_needed=1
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
if [ "$update_needed" -eq 1 ] || [ -n "${missing[*]}" ]; then
  "${sudo_cmd[@]}" apt-get update
fi
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
