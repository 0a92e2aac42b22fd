#!/bin/sh
# Pictures of the main window under Xvfb at 1280x1024 and at 1024x600 (scaled), saved
# under docs/. Run from the source folder after a build in build/.
set -e
cd "$(dirname "$0")/../.."
prog=build/tools/vx_bildschirmfoto
[ -x "$prog" ] || { echo "build first: $prog is missing" >&2; exit 1; }
mkdir -p docs
for mass in 1280x1024 1024x600; do
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${mass}x24" "$prog" "docs/hauptfenster-${mass}.png"
done
