#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the running system need.
# Idempotent and quiet when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld clang-format git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxext-dev libxtst-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
  libjpeg62-turbo-dev libpng-dev libgif-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools
  gstreamer1.0-plugins-ugly gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-x libtag1-dev
  libgooglepinyin0-dev
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-garuda-ttf
  xvfb xauth x11-utils xserver-xephyr
  libudev-dev libicu-dev libnova-dev
  python3-gammu
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
