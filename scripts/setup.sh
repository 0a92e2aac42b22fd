#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and configures the
# build in build/; `bauen` builds what the caller names. Sourced by run.sh and test.sh.
#
# Packages are installed without their recommended packages, so every package that the
# configure step, the build, the fuzz build or the tests need stands here by name, also
# where another package only recommends it (libqt6opengl6-dev: Qt6Charts needs Qt6OpenGL;
# libclang-rt-dev: the sanitizer and libFuzzer runtimes of clang; xauth for xvfb-run;
# libfile-mimeinfo-perl for xdg-utils).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VALDRIX_BUILD:-$ROOT/build}"

PAKETE=(build-essential cmake ninja-build pkg-config clang libclang-rt-dev mold
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-serialport-dev qt6-charts-dev qt6-multimedia-dev
  libgl-dev barcode libzip-dev zlib1g-dev libcups2-dev libjpeg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3-dbfread python3-dbf gdal-bin libshp-dev unrtf imagemagick
  xvfb xauth fonts-dejavu-core fonts-liberation2 xdg-utils shared-mime-info desktop-file-utils libfile-mimeinfo-perl
  zip unzip
  zbar-tools python3-numpy poppler-utils qt6-base-private-dev qt6-translations-l10n)

paket_installiert() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The Debian package of what a failed configure step names: a CMake package, a
# pkg-config module, or the variable of a header or library looked up by hand.
paket_fuer() {
  case "$1" in
    Qt6OpenGL) echo libqt6opengl6-dev ;;
    Qt6SerialPort) echo qt6-serialport-dev ;;
    Qt6Charts) echo qt6-charts-dev ;;
    Qt6Multimedia | Qt6MultimediaWidgets) echo qt6-multimedia-dev ;;
    Qt6CoreTools | Qt6GuiTools | Qt6WidgetsTools) echo qt6-base-dev-tools ;;
    Qt6 | Qt6*) echo qt6-base-dev ;;
    WrapOpenGL | OpenGL) echo libgl-dev ;;
    XKB) echo libxkbcommon-dev ;;
    WrapVulkanHeaders) echo libvulkan-dev ;;
    ZLIB) echo zlib1g-dev ;;
    PkgConfig) echo pkg-config ;;
    libzip | LIBZIP) echo libzip-dev ;;
    Cups | CUPS) echo libcups2-dev ;;
    BARCODE_INCLUDE_DIR | BARCODE_LIBRARY) echo barcode ;;
    GTest | GMock) echo "libgtest-dev libgmock-dev" ;;
    benchmark) echo libbenchmark-dev ;;
    SHAPELIB_LIBRARY | SHAPELIB_INCLUDE_DIR) echo libshp-dev ;;
    Threads) echo build-essential ;;
    *) return 1 ;;
  esac
}

# Reads a configure log and names the Debian packages that are missing for what it could
# not find (CMake wraps its messages over several lines: they are joined first).
fehlende_pakete_nennen() {
  local text namen name paket p genannt=""
  text=$(tr -s '\n ' '  ' <"$1")
  namen=$({
    grep -o 'because dependency [A-Za-z0-9_]* could not be found' <<<"$text" | awk '{print $3}' || true
    grep -o 'Failed to find required Qt component "[A-Za-z0-9_]*"' <<<"$text" | sed 's/.*"\(.*\)"/Qt6\1/' || true
    grep -o '(message): Could NOT find [A-Za-z0-9_]*' <<<"$text" | awk '{print $5}' || true
    grep -o "No package '[^']*' found" <<<"$text" | sed "s/No package '\(.*\)' found/\1/" || true
    grep -o "Package '[^']*', required by '[^']*', not found" <<<"$text" | sed "s/Package '\([^']*\)'.*/\1/" || true
    grep -o 'Could not find [A-Za-z0-9_]* using the following' <<<"$text" | awk '{print $4}' || true
  } | awk '!gesehen[$0]++')
  for name in $namen; do
    paket=$(paket_fuer "$name") || continue
    for p in $paket; do
      paket_installiert "$p" && continue
      echo "configure: '$name' is missing: it comes with the Debian package $p"
      genannt="$genannt $p"
    done
  done
  if [ -z "$genannt" ]; then
    echo "configure failed; the messages above name what is missing (scripts/setup.sh lists the packages)."
  else
    echo "install it with: apt-get install --no-install-recommends$genannt (and add it to PAKETE in scripts/setup.sh)"
  fi
}

# Only sourced for its functions (the package check of the tests).
[ "${VALDRIX_SETUP_NUR_FUNKTIONEN:-}" = 1 ] && return 0

fehlend=()
for p in "${PAKETE[@]}"; do
  paket_installiert "$p" || fehlend+=("$p")
done
if ((${#fehlend[@]})); then
  echo "Installing missing packages: ${fehlend[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
fi

JOBS="$(nproc)"
mkdir -p "$BUILD"
# shellcheck disable=SC2086
if ! cmake -S "$ROOT" -B "$BUILD" -G Ninja ${VALDRIX_CMAKE_ARGS:-} >"$BUILD/konfiguration.log" 2>&1; then
  cat "$BUILD/konfiguration.log"
  fehlende_pakete_nennen "$BUILD/konfiguration.log"
  exit 1
fi

# bauen WHAT CPU_MINUTES [TARGET...]: builds the targets (all when none is named) and says
# beforehand what is built and about how long a first build takes on this machine's cores
# (CPU_MINUTES: what a first build of it costs one core; a rebuild takes only what changed).
bauen() {
  local was="$1" cpu_minuten="$2"
  shift 2
  local ziele=()
  for z in "$@"; do ziele+=(--target "$z"); done
  echo "Building $was; a first build takes about $(((cpu_minuten + JOBS - 1) / JOBS)) min on $JOBS cores, a rebuild only what changed."
  cmake --build "$BUILD" -j "$JOBS" "${ziele[@]}"
}
