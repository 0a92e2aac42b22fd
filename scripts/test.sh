#!/usr/bin/env bash
# Quick start: install what is missing, build, and run every test through ctest in parallel.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bauen "everything: the programs, the test programs, the tools and benchmarks" 38
export QT_QPA_PLATFORM=offscreen
"$ROOT/scripts/fuzz.sh" "${VALDRIX_FUZZ_SECONDS:-20}"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
