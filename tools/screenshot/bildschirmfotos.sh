#!/bin/sh
# Pictures of the windows under Xvfb: the main window at 1280x1024, 1024x768 and 1024x600 (scaled),
# under docs/. Run from the source folder after a build in build/.
set -e
cd "$(dirname "$0")/../.."
prog=build/tools/vx_bildschirmfoto
[ -x "$prog" ] || { echo "build first: $prog is missing" >&2; exit 1; }
mkdir -p docs
for mass in 1280x1024 1024x768 1024x600; do
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${mass}x24" "$prog" "docs/hauptfenster-${mass}.png"
done
# The main window's three button tabs, the evaluation window with six curves, the stock
# editor and the calibration assistant, on the screen of 1280x1024.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$prog" --fenster docs
