#!/usr/bin/env bash
# Quick start: install what is missing, build the programs (not the tests), and start
# Valdrix from the program folder in build/ (test mode when no tester is attached).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bauen "the four programs, their data, the simulated tester and the delivery tool" 18 programme
PROG="$BUILD/programm"
cd "$PROG"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./Valdrix "$@"
elif command -v xvfb-run >/dev/null; then
  echo "No display: starting Valdrix under Xvfb."
  exec xvfb-run -a ./Valdrix "$@"
else
  echo "No display and no Xvfb: starting Valdrix on the offscreen platform (nothing visible)."
  QT_QPA_PLATFORM=offscreen exec ./Valdrix "$@"
fi
