#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs it on a copy of
# its seed corpus: the record reader's, or the archive reader's.
# Usage: scripts/fuzz.sh [seconds, default 300] [record_reader|archive_reader, default record_reader]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh fuzz
target=${2:-record_reader}
case "$target" in
  record_reader) max_len=4096 ;;
  archive_reader) max_len=65536 ;;
  *) echo "no fuzz target $target" >&2; exit 2 ;;
esac
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKITVANE_BUILD_FUZZ=ON \
  -DKITVANE_BUILD_TESTS=OFF -DKITVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${target}_fuzz"
mkdir -p "build-fuzz/corpus-$target"
cp -n "fuzz/corpus/$target"/* "build-fuzz/corpus-$target/" 2>/dev/null || true
"build-fuzz/fuzz/${target}_fuzz" -max_total_time="${1:-300}" -max_len="$max_len" \
  -artifact_prefix=build-fuzz/ "build-fuzz/corpus-$target"
