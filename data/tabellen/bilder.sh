#!/bin/sh
# Draws the sample pictures of data/programm (socket pictures from the pin counts of
# ZelSockel.csv, the tube picture placeholder, the program icons) with the picture tool of a build
# (default: build/werkzeuge/sockelbilder below the source tree).
set -e
hier=$(cd "$(dirname "$0")" && pwd)
werkzeug=${1:-"$hier/../../build/werkzeuge/sockelbilder"}
if [ ! -x "$werkzeug" ]; then
    echo "picture tool not found: $werkzeug (build first: cmake --build build --target sockelbilder)" >&2
    exit 1
fi
QT_QPA_PLATFORM=offscreen "$werkzeug" "$hier/ZelSockel.csv" "$hier/../programm"
# The sample barcode pictures of the label editor's and the roll print's previews.
QT_QPA_PLATFORM=offscreen "$(dirname "$werkzeug")/barcodemuster" "$hier/../programm"
# The icons of the tester program and the database program.
QT_QPA_PLATFORM=offscreen "$(dirname "$werkzeug")/programmicons" "$hier/../programm"
# The step pictures of the calibration assistant ("pictures/"), drawn by the tool beside it.
QT_QPA_PLATFORM=offscreen exec "$(dirname "$werkzeug")/abgleichbilder" "$hier/../programm"
