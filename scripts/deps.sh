#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, and only
# those that are missing. Silent when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev
    libsqlite3-dev zlib1g-dev libdeflate-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    desktop-file-utils shared-mime-info
)
# Extra packages for `make run` and screenshots: a display server for headless
# machines and fonts that cover Japanese.
if [ "${1:-}" = "--run" ]; then
    packages+=(xvfb xauth fonts-noto-cjk fonts-dejavu-core)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then sudo=sudo; else
        echo "Please install as root: apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
