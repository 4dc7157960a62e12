#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kitvane need, when missing.
# Usage: scripts/deps.sh build|run|test|package|fuzz
set -euo pipefail

# qt6-tools-dev and qt6-l10n-tools build the translations (lupdate, lrelease and their CMake functions).
# The build takes unchanged files from ccache's cache where it is installed.
build_pkgs=(cmake ninja-build g++ ccache pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libarchive-dev)
# The windows are laid out for DejaVu Sans Condensed (fonts-dejavu-extra).
# Qt's own boxes and dialogs (Yes, No, file dialogs) speak the user's language with qt6-translations-l10n.
# Previews in WebP, TIFF and other formats beyond PNG, JPEG and GIF need qt6-image-formats-plugins.
run_pkgs=(xvfb x11-utils xdotool imagemagick fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n qt6-image-formats-plugins)
# The .deb is built with its library dependencies (dpkg-shlibdeps, file) and checked by lintian.
package_pkgs=(dpkg-dev file lintian)
# The tests also validate the installed desktop entry and metainfo, and build the package; a
# run of the Preview window has a window manager (openbox); one run is on Wayland, under a
# headless weston with Qt's wayland platform (qt6-wayland). scripts/tsan.sh needs GCC's
# ThreadSanitizer runtime (libtsan2).
test_pkgs=(libtsan2 xvfb x11-utils xdotool imagemagick openbox weston qt6-wayland fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n qt6-image-formats-plugins libxcb1-dev libxcb-damage0-dev desktop-file-utils appstream
  "${package_pkgs[@]}")
fuzz_pkgs=(clang libfuzzer-14-dev libclang-rt-14-dev)

wanted=("${build_pkgs[@]}")
case "${1:-build}" in
  run) wanted+=("${run_pkgs[@]}") ;;
  test) wanted+=("${test_pkgs[@]}") ;;
  package) wanted+=("${package_pkgs[@]}") ;;
  fuzz) wanted+=("${fuzz_pkgs[@]}") ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
