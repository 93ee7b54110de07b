#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
# Usage: scripts/deps.sh [extra package ...]
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools libsqlite3-dev libsodium-dev libxlsxwriter-dev libzip-dev libfreexl-dev
          qt6-charts-dev libqt6opengl6-dev
          fonts-noto-cjk fonts-wqy-microhei poppler-utils "$@")

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
