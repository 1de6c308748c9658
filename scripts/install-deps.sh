#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need.
# Does nothing when they are all present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache
  qtbase5-dev qtmultimedia5-dev
  libsqlcipher-dev zlib1g-dev libminizip-dev libtinyxml-dev
  libboost-thread-dev libboost-system-dev libboost-date-time-dev
  libqrcodegencpp-dev libxml2-dev liblog4cxx-dev libssl-dev libpulse-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libjpeg-dev
  breeze-icon-theme librsvg2-bin
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3 clang-format
  fonts-noto-core qttools5-dev-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
