#!/usr/bin/env bash
# Builds the Debian package of Kitvane (kitvane_<version>_<architecture>.deb) from the program
# alone, without the tests and benchmarks, with Debian's hardening flags, and checks it with
# lintian, which must find no error, no warning and no hardening tag.
# Usage: scripts/package.sh [--install] [build folder]
#   build folder  where the package is built and left, build-deb/ by default; it is a build of
#                 its own, so the flags and options of build/ are left as they are
#   --install     then installs the package with apt: as root directly, otherwise through sudo
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
install=false
if [ "${1:-}" = --install ]; then
  install=true
  shift
fi
build=$(realpath -m "${1:-$top/build-deb}")
cd "$top"
scripts/deps.sh package

# Debian's compiler and linker flags for a package, with every hardening feature: the stack
# protector, the checked (fortified) C library functions, and a relocation table made read-only
# once every symbol is bound at start (relro, bindnow). CMake has no place for CPPFLAGS: they
# go with the compiler's flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKITVANE_BUILD_TESTS=OFF -DKITVANE_BUILD_BENCH=OFF -DKITVANE_BUILD_TOOLS=OFF -DKITVANE_BUILD_FUZZ=OFF \
  "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$(flags LDFLAGS)" >/dev/null

# The package target builds what the package holds (the program, its pictures and documents:
# with the options above that is all there is), then CPack makes the .deb.
rm -f "$build"/kitvane_*.deb
cmake --build "$build" --parallel "$(nproc)" --target package
deb=$(ls "$build"/kitvane_*.deb)
lintian -I --pedantic --fail-on error,warning "$deb" | tee "$build/lintian.txt"
if grep -q ': hardening-' "$build/lintian.txt"; then
  echo "lintian finds the program not hardened" >&2
  exit 1
fi
echo "The package is $deb: lintian finds no error, no warning and no hardening tag in it."

if $install; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y "$deb"
fi
