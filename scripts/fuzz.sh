#!/usr/bin/env bash
# Builds the fuzz targets of the file readers (settings files, language files, tables, grid CSV lists, saved
# queries and quick search lists, the tester's byte stream, curve CSV files and value tables,
# the identification run files, the stock list definition, type list and remarks (RTF),
# the regeneration table, the curve tracer's parameter files, the easy-match table files, the label templates and variables,
# the graphic label files and the carton sizes table, the print jobs and print dialog settings, the installer's option file and
# appended archive, the port table's overrides, the curve parameter files, the webcam settings and the
# messages to the tester program's local server) with clang
# (address and undefined-behaviour sanitizers) and runs each for the given seconds
# (default 30; 0 skips) from the committed corpora, as many side by side as there are cores.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SEKUNDEN="${1:-30}"
[ "$SEKUNDEN" -gt 0 ] || { echo "fuzzing skipped"; exit 0; }
FBUILD="${VALDRIX_FUZZ_BUILD:-$ROOT/build-fuzz}"
mkdir -p "$FBUILD"
LOG="$FBUILD/bau.log"
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link -g -O1"
cmake -S "$ROOT" -B "$FBUILD" -G Ninja -DVALDRIX_TESTS=OFF -DVALDRIX_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
  -DCMAKE_CXX_FLAGS="$SAN" -DCMAKE_C_FLAGS="$SAN" >"$LOG" 2>&1 \
  || { cat "$LOG"; exit 1; }

# target name : committed corpus, one a line
ZIELE=(
  "einstellungen:korpus"
  "sprachdatei:korpus_sprachdatei"
  "dbase:korpus_dbase"
  "empfang:korpus_empfang"
  "abfrage:korpus_abfrage"
  "setupopt:korpus_setupopt"
  "zipname:korpus_zipname"
  "gridcsv:korpus_gridcsv"
  "csvliste:korpus_csvliste"
  "messdaten:korpus_messdaten"
  "kurvencsv:korpus_kurvencsv"
  "laufdatei:korpus_laufdatei"
  "bestand:korpus_bestand"
  "regeneriertabelle:korpus_regeneriertabelle"
  "druckformular:korpus_druckformular"
  "ctp:korpus_ctp"
  "ema:korpus_ema"
  "etikett:korpus_etikett"
  "label:korpus_label"
  "memo:korpus_memo"
  "druckjob:korpus_druckjob"
  "ports:korpus_ports"
  "kpa:korpus_kpa"
  "webcam:korpus_webcam"
  "uebergabe:korpus_uebergabe"
)
TEIL="$SEKUNDEN"
KERNE="$(nproc)"
# About 6 minutes of one core for a first build (the readers and what they need, see
# tests/fuzz/CMakeLists.txt).
echo "Building the fuzz targets of ${#ZIELE[@]} readers with clang and sanitizers; a first build takes about $(((6 + KERNE - 1) / KERNE)) min on $KERNE cores."
cmake --build "$FBUILD" -j "$(nproc)" $(for z in "${ZIELE[@]}"; do echo --target "fuzz_${z%%:*}"; done) >>"$LOG" 2>&1 \
  || { tail -50 "$LOG"; exit 1; }
# The targets run side by side, as many at once as there are cores (VALDRIX_FUZZ_JOBS
# sets another number), each for the full time and into its own log. A target's result
# is printed when it ends; the faults are reported after all have ended, each with the
# tail of its log.
PARALLEL="${VALDRIX_FUZZ_JOBS:-$(nproc)}"
[ "$PARALLEL" -gt 0 ] || PARALLEL=1
fuzzen() {
  local name="$1" korpus="$2"
  rm -f "$FBUILD/fuzz_$name.fehler"
  mkdir -p "$FBUILD/korpus_$name"
  if "$FBUILD/fuzz_$name" "$FBUILD/korpus_$name" "$ROOT/tests/fuzz/$korpus" \
      -max_total_time="$TEIL" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      >"$FBUILD/fuzz_$name.log" 2>&1; then
    echo "the $name reader: $(grep -E '^Done' "$FBUILD/fuzz_$name.log" || echo 'ended')"
  else
    : >"$FBUILD/fuzz_$name.fehler"
    echo "the $name reader: FAULT (log below once all have ended)"
  fi
}
# An interrupted run ends the targets it started.
trap 'kill $(jobs -p) 2>/dev/null; exit 130' INT TERM
echo "fuzzing ${#ZIELE[@]} readers for $TEIL s each, $PARALLEL at a time"
laufend=0
for z in "${ZIELE[@]}"; do
  if [ "$laufend" -ge "$PARALLEL" ]; then
    wait -n || true
    laufend=$((laufend - 1))
  fi
  fuzzen "${z%%:*}" "${z#*:}" &
  laufend=$((laufend + 1))
done
wait
fehler=0
for z in "${ZIELE[@]}"; do
  name="${z%%:*}"
  if [ -e "$FBUILD/fuzz_$name.fehler" ]; then
    tail -60 "$FBUILD/fuzz_$name.log"
    echo "fuzzing the $name reader found a fault"
    fehler=1
  fi
done
exit "$fehler"
