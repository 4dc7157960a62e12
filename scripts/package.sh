#!/usr/bin/env bash
# Builds the Debian package of Kitvane into build/ (kitvane_<version>_<architecture>.deb) and
# checks it with lintian, which must find no error.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
scripts/build.sh
rm -f build/kitvane_*.deb
cmake --build build --target package
deb=$(ls build/kitvane_*.deb)
lintian --fail-on error "$deb"
echo "The package is $(pwd)/$deb and lintian finds no error in it. Install it with: sudo apt install ./$deb"
