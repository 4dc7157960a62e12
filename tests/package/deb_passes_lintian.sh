#!/usr/bin/env bash
# Builds the Debian package as a user does, with scripts/package.sh (the program alone, with
# Debian's hardening flags, in a build folder of its own), checks its fields and its contents,
# and checks that lintian finds no error, no warning and no hardening tag, that the program is
# hardened, and that the desktop entry, the metainfo and the profile type it installs pass their
# validators, the pedantic hints included.
# Usage: deb_passes_lintian.sh <scripts/package.sh> <build folder for the package>
set -euo pipefail

package_script=$1
build=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# package.sh fails when lintian finds an error or a warning; its report is kept for the tags.
"$package_script" "$build" 2>&1 | tee "$out/package.log"
deb=$(ls "$build"/kitvane_*.deb)
echo "built $(basename "$deb")"
if grep -E '^[EWIXP]: kitvane.*: hardening-' "$out/package.log"; then
  fail "lintian finds the program not hardened"
fi
grep -qE '^E: ' "$out/package.log" && fail "lintian finds an error"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kitvane ] || fail "the package is named $(field Package)"
[ "$(field Section)" = utils ] || fail "the section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
# (Outputs are read whole before they are searched: grep -q would stop reading a pipe early.)
[ -n "$(field Description | sed -n 2p)" ] || fail "no long description"
# dpkg-shlibdeps found the libraries the program links.
depends=$(field Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# Without Qt's image format plugins a .webp preview shows "No preview": the package recommends
# them, with the fonts and Qt's translations.
recommends=$(field Recommends)
for package in qt6-image-formats-plugins fonts-dejavu-extra qt6-translations-l10n; do
  grep -qE "(^|, )$package(,|$| )" <<<"$recommends" || fail "Recommends lacks $package: $recommends"
done
# The desktop caches are updated by dpkg triggers, not by scripts of the package's own.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
grep -E 'postinst|postrm|preinst|prerm' <<<"$control" && fail "the package has maintainer scripts"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in ./usr/bin/kitvane ./usr/share/applications/kitvane.desktop ./usr/share/man/man1/kitvane.1.gz \
            ./usr/share/icons/hicolor/32x32/apps/kitvane.png ./usr/share/icons/hicolor/256x256/apps/kitvane.png \
            ./usr/share/icons/hicolor/scalable/apps/kitvane.svg ./usr/share/mime/packages/kitvane.xml \
            ./usr/share/metainfo/io.github.kitvane.kitvane.metainfo.xml ./usr/share/doc/kitvane/copyright; do
  grep -qx "$file" <<<"$contents" || fail "the package lacks $file"
done
# Lintian finds nothing to override.
grep -q '/lintian/' <<<"$contents" && fail "the package overrides lintian: $(grep /lintian/ <<<"$contents")"
grep -q portable <<<"$contents" && fail "the package holds the portable marker"
# The program alone: no test, benchmark or tool beside it.
[ "$(grep -c '^\./usr/bin/.' <<<"$contents")" -eq 1 ] || fail "more than the program in /usr/bin: $(grep '^\./usr/bin/.' <<<"$contents")"

dpkg-deb -x "$deb" "$out/root"
root=$out/root/usr

# Hardened as Debian's flags make it: every symbol bound at start in a read-only table, a
# position-independent program with the stack protector, and every file compiled with the
# checked forms of the C library's functions.
dynamic=$(readelf -d "$root/bin/kitvane")
segments=$(readelf -lW "$root/bin/kitvane")
symbols=$(readelf --dyn-syms -W "$root/bin/kitvane")
grep -qE 'FLAGS.*\bNOW\b|BIND_NOW' <<<"$dynamic" || fail "the program is not linked with -z now"
grep -q GNU_RELRO <<<"$segments" || fail "the program is not linked with -z relro"
grep -q 'PIE' <<<"$dynamic" || fail "the program is not position-independent"
grep -q ' __stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
commands=$(grep '"command"' "$build/compile_commands.json")
[ -n "$commands" ] || fail "no compile commands in $build"
unfortified=$(grep -vE -- '-D_FORTIFY_SOURCE=[23] .*-O[23]' <<<"$commands" || true)
[ -z "$unfortified" ] || fail "compiled without -D_FORTIFY_SOURCE and -O2: $unfortified"

# The licence: a machine-readable copyright file that points to Debian's copy of the GPL.
copyright=$root/share/doc/kitvane/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright file names no GPL-3+ licence"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not point to the GPL's text"

# The desktop entry opens profiles and offers the program for the archives it installs from;
# desktop-file-validate prints nothing for a clean entry, not even a hint.
desktop=$root/share/applications/kitvane.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate refuses the entry: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=kitvane %F' "$desktop" || fail "the desktop entry does not hand its files to the program"
mime_types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n')
for type in application/x-kitvane-profile application/zip application/x-7z-compressed application/vnd.rar \
            application/x-rar application/x-compressed-tar application/x-xz-compressed-tar; do
  grep -qx "$type" <<<"$mime_types" || fail "the desktop entry does not offer the program for $type: $mime_types"
done
# It offers itself for the archives without making itself their default program.
grep -q 'mimeapps.list' <<<"$contents" && fail "the package sets default programs: $(grep mimeapps.list <<<"$contents")"

# The metainfo passes with the pedantic hints, not one left, offline and with the checks that
# go on the network. Its id is a reverse domain name, and it names no address on a domain kept
# for examples and tests.
metainfo=$root/share/metainfo/io.github.kitvane.kitvane.metainfo.xml
for net in --no-net ""; do
  report=$(appstreamcli validate --pedantic $net "$metainfo" 2>&1) || fail "appstreamcli validate --pedantic $net refuses the metainfo: $report"
  hints=$(grep -E '^[EWIP]: ' <<<"$report" || true)
  [ -z "$hints" ] || fail "appstreamcli validate --pedantic $net: $hints"
done
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
grep -qxE '[a-z][a-z0-9-]*(\.[a-z0-9_-]+){2,}' <<<"$id" || fail "the metainfo's id is not a reverse domain name: $id"
grep -qE '^(example|test|invalid|localhost)\.' <<<"$id" && fail "the metainfo's id is a placeholder: $id"
reserved=$(grep -noE '[a-z0-9.-]+\.(example|test|invalid|localhost)\b|example\.(com|org|net)' "$metainfo" || true)
[ -z "$reserved" ] || fail "the metainfo names a reserved domain: $reserved"
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the metainfo's file is not named after its id $id"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metainfo names no licence"

# The profile type: shared-mime-info takes the package's file and matches *.KVF in any case.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$out/mime/packages"
  cp "$root/share/mime/packages/kitvane.xml" "$out/mime/packages/"
  report=$(XDG_DATA_HOME=$out update-mime-database "$out/mime" 2>&1) || fail "update-mime-database refuses the profile type: $report"
  [ -z "$report" ] || fail "update-mime-database: $report"
  grep -qx '50:application/x-kitvane-profile:\*\.kvf' "$out/mime/globs2" ||
    fail "the profile type does not match *.KVF: $(cat "$out/mime/globs2")"
fi

# The scalable icon is a drawing of shapes, not a picture wrapped in SVG.
svg=$root/share/icons/hicolor/scalable/apps/kitvane.svg
if command -v xmllint >/dev/null; then
  xmllint --noout "$svg" || fail "the SVG icon is not well-formed XML"
fi
grep -q '<path' "$svg" || fail "the SVG icon holds no path"
grep -q '<image' "$svg" && fail "the SVG icon holds a picture"
echo "the package passes lintian and its validators"
