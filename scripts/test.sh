#!/usr/bin/env bash
# Builds Kitvane with its tests and benchmarks (so that the benchmarks keep building) and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
scripts/build.sh -DKITVANE_BUILD_TESTS=ON -DKITVANE_BUILD_BENCH=ON
cd build
ctest --output-on-failure --timeout 300 -j "$(nproc)"
