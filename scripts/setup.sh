#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and
# builds everything into build/. Sourced by run.sh and test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VALDRIX_BUILD:-$ROOT/build}"

PAKETE=(build-essential cmake ninja-build pkg-config clang
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev qt6-multimedia-dev
  libgl-dev barcode libzip-dev zlib1g-dev libcups2-dev libjpeg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3-dbfread python3-dbf gdal-bin libshp-dev
  xvfb xauth fonts-dejavu-core xdg-utils shared-mime-info desktop-file-utils
  zbar-tools python3-numpy poppler-utils qt6-base-private-dev)

fehlend=()
for p in "${PAKETE[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if ((${#fehlend[@]})); then
  echo "Installing missing packages: ${fehlend[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
fi

JOBS="$(nproc)"
cmake -S "$ROOT" -B "$BUILD" -G Ninja ${VALDRIX_CMAKE_ARGS:-}
cmake --build "$BUILD" -j "$JOBS"
