#!/usr/bin/env bash
# Builds the Debian package from a build folder into a fresh folder, checks its fields and its
# contents, and runs lintian on it, which must find no error.
# Usage: deb_passes_lintian.sh <build folder>
set -euo pipefail

build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/kitvane_*.deb)
echo "built $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kitvane ] || fail "the package is named $(field Package)"
[ "$(field Section)" = utils ] || fail "the section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
field Description | sed -n 2p | grep -q . || fail "no long description"
# dpkg-shlibdeps found the libraries the program links.
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
  field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in ./usr/bin/kitvane ./usr/share/applications/kitvane.desktop ./usr/share/man/man1/kitvane.1.gz \
            ./usr/share/icons/hicolor/256x256/apps/kitvane.png ./usr/share/doc/kitvane/copyright; do
  grep -qx "$file" <<<"$contents" || fail "the package lacks $file"
done
grep -q portable <<<"$contents" && fail "the package holds the portable marker"

lintian --fail-on error "$deb"
echo "lintian finds no error"
