#!/usr/bin/env bash
# Builds the record reader's fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs
# it on a copy of the seed corpus. Usage: scripts/fuzz.sh [seconds, default 300]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKITVANE_BUILD_FUZZ=ON \
  -DKITVANE_BUILD_TESTS=OFF -DKITVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target record_reader_fuzz
mkdir -p build-fuzz/corpus
cp -n fuzz/corpus/record_reader/* build-fuzz/corpus/ 2>/dev/null || true
build-fuzz/fuzz/record_reader_fuzz -max_total_time="${1:-300}" -max_len=4096 \
  -artifact_prefix=build-fuzz/ build-fuzz/corpus
