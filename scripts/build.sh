#!/usr/bin/env bash
# Configures and builds Kitvane into build/ (the program is build/kitvane): the program alone,
# as a distribution builds it, unless the arguments (CMake options) turn the tests
# (-DKITVANE_BUILD_TESTS=ON) or the benchmarks (-DKITVANE_BUILD_BENCH=ON) on.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKITVANE_BUILD_TESTS=OFF -DKITVANE_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
