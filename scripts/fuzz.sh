#!/usr/bin/env bash
# Builds the fuzz target of the settings-file readers with clang (address and
# undefined-behaviour sanitizers) and runs it for the given seconds (default 30; 0 skips)
# from the committed corpus.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SEKUNDEN="${1:-30}"
[ "$SEKUNDEN" -gt 0 ] || { echo "fuzzing skipped"; exit 0; }
FBUILD="${VALDRIX_FUZZ_BUILD:-$ROOT/build-fuzz}"
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link -g -O1"
mkdir -p "$FBUILD"
LOG="$FBUILD/bau.log"
cmake -S "$ROOT" -B "$FBUILD" -G Ninja -DVALDRIX_TESTS=OFF -DVALDRIX_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$SAN" -DCMAKE_C_FLAGS="$SAN" >"$LOG" 2>&1 \
  || { cat "$LOG"; exit 1; }
cmake --build "$FBUILD" -j "$(nproc)" --target fuzz_einstellungen >>"$LOG" 2>&1 \
  || { tail -50 "$LOG"; exit 1; }
mkdir -p "$FBUILD/korpus"
echo "fuzzing the settings-file readers for $SEKUNDEN s"
if "$FBUILD/fuzz_einstellungen" "$FBUILD/korpus" "$ROOT/tests/fuzz/korpus" \
    -max_total_time="$SEKUNDEN" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    >"$FBUILD/fuzz.log" 2>&1; then
  grep -E '^(stat::number_of_executed_units|Done)' "$FBUILD/fuzz.log" || true
else
  tail -60 "$FBUILD/fuzz.log"
  echo "fuzzing found a fault"
  exit 1
fi
