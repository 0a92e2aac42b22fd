#!/bin/sh
# Regenerates the sample tables of data/programm from the sources in data/tabellen with
# the table tool of a build (default: build/werkzeuge/dbftool below the source tree).
set -e
hier=$(cd "$(dirname "$0")" && pwd)
werkzeug=${1:-"$hier/../../build/werkzeuge/dbftool"}
if [ ! -x "$werkzeug" ]; then
    echo "table tool not found: $werkzeug (build first: cmake --build build --target dbftool)" >&2
    exit 1
fi
exec python3 "$hier/erzeugen.py" "$werkzeug" "$hier/../programm"
