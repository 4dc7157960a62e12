#!/usr/bin/env bash
# Installs the program into a fresh prefix as a package would, checks the installed desktop
# entry and metainfo, makes the installed bin folder read-only and runs the installed program
# on an X display (run it under xvfb-run) with a fresh home: the first start is a first run
# that keeps its files in the user's configuration folder and offers the user's data folder as
# the info folder; the second is a normal start; neither shows an error box. A last start with
# a configuration folder that cannot be made says so once and is no first run.
# Usage: installed_first_and_second_run.sh <build folder> <close_window helper>
set -euo pipefail

build=$1
closer=$2

# As root, whom permissions do not stop, the bin folder is made read-only by a read-only bind
# mount, in a mount table of the script's own.
if [ "$(id -u)" -eq 0 ] && [ -z "${KITVANE_OWN_MOUNTS:-}" ] && unshare --mount true 2>/dev/null; then
  export KITVANE_OWN_MOUNTS=1
  exec unshare --mount --propagation private "$0" "$@"
fi

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  if [ -n "${KITVANE_OWN_MOUNTS:-}" ]; then
    umount "$work/prefix/bin" "$work/locked" 2>/dev/null || true
  fi
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=run_helpers.sh
source "$(dirname "$0")/run_helpers.sh"

# Makes a folder read-only for this user, root included where it can.
read_only() {
  chmod a-w "$1"
  if [ -n "${KITVANE_OWN_MOUNTS:-}" ]; then
    mount --bind "$1" "$1"
    mount -o remount,bind,ro "$1"
  fi
}
writable() { touch "$1/.probe" 2>/dev/null && rm -f "$1/.probe"; }

# Installed as a package lays it out.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/kitvane share/applications/kitvane.desktop share/metainfo/io.github.kitvane.kitvane.metainfo.xml \
            share/icons/hicolor/32x32/apps/kitvane.png share/icons/hicolor/256x256/apps/kitvane.png \
            share/man/man1/kitvane.1.gz share/doc/kitvane/copyright; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ ! -e "$prefix/bin/portable" ] || fail "the portable marker is installed"
desktop-file-validate "$prefix/share/applications/kitvane.desktop" || fail "desktop-file-validate refuses the entry"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.kitvane.kitvane.metainfo.xml" ||
  fail "appstreamcli refuses the metainfo"
# The desktop offers the program for the archives it installs from (the desktop's own cache of
# which entry opens which type says so), and makes it no type's default.
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$prefix/share/applications"
  for type in application/zip application/x-7z-compressed application/vnd.rar application/x-compressed-tar \
              application/x-xz-compressed-tar application/x-kitvane-profile; do
    grep -qE "^$type=(.*;)?kitvane\.desktop;" "$prefix/share/applications/mimeinfo.cache" ||
      fail "the installed desktop entry is not offered for $type"
  done
  rm "$prefix/share/applications/mimeinfo.cache"
fi
[ ! -e "$prefix/share/applications/mimeapps.list" ] || fail "the installation sets default programs"
for size in 32 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/kitvane.png" | grep -q "$size x $size" ||
    fail "the ${size}x${size} icon is not $size pixels square"
done

read_only "$prefix/bin"
writable "$prefix/bin" && echo "note: this user can still write $prefix/bin"
installed=$(ls -A "$prefix/bin")

# A fresh home; the program runs from a working folder of its own.
mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime" "$work/cwd"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
cd "$work/cwd"
files=$XDG_CONFIG_HOME/kitvane
info=$XDG_DATA_HOME/kitvane

# First start: the welcome window, and nothing else, comes first.
"$prefix/bin/kitvane" &
pid=$!
welcome=$(wait_for_window '^Welcome To Kitvane$')
[ -n "$welcome" ] || fail "no welcome window on the first run"
[ "$(count_windows '^Kitvane')" -eq 0 ] || fail "another window (an error box?) beside the welcome window"
grep -qaE '^#[0-9]{4}-[0-9]{2}-[0-9]{2}#,"J"'$'\r''$' "$files/KitvaneUSRD.Dat" ||
  fail "$files/KitvaneUSRD.Dat does not hold the first-run record"
same_bytes "$files/KVSET.KVD" '"%s/"\r\n' "$info"
[ -d "$info" ] || fail "the offered info folder $info was not made"
# "Close" stands at 9240, 8160 twips, 1695 x 375: its middle is at 672, 556 pixels.
xdotool mousemove --window "$welcome" 672 556 click 1
main=$(wait_for_window '^Kitvane$')
[ -n "$main" ] || fail "no main window after the welcome window"
sleep 0.5
[ "$(count_windows '^Kitvane')" -eq 1 ] || fail "an error box beside the main window on the first run"
close_and_wait "$main"

# Second start: a normal one; nothing is rewritten.
first_record=$(od -c "$files/KitvaneUSRD.Dat")
"$prefix/bin/kitvane" &
pid=$!
main=$(wait_for_window '^Kitvane - $')
[ -n "$main" ] || fail "no main window captioned \"Kitvane - \" on the second run"
sleep 0.5
[ "$(count_windows '^Welcome To Kitvane$')" -eq 0 ] || fail "the welcome window came again"
[ "$(count_windows '^Kitvane')" -eq 1 ] || fail "an error box beside the main window on the second run"
[ "$(od -c "$files/KitvaneUSRD.Dat")" = "$first_record" ] || fail "KitvaneUSRD.Dat changed on a normal start"
same_bytes "$files/KVSET.KVD" '"%s/"\r\n' "$info"
close_and_wait "$main"

[ "$(ls -A "$prefix/bin")" = "$installed" ] || fail "the program wrote into its bin folder: $(ls -A "$prefix/bin")"
[ -z "$(ls -A "$work/cwd")" ] || fail "the program wrote into its working folder: $(ls -A "$work/cwd")"

# A configuration folder that cannot be made: one error box, then a normal start, not a first run.
mkdir "$work/locked"
read_only "$work/locked"
if writable "$work/locked"; then
  echo "note: this user can write any folder here; the start with an unusable folder is left out"
else
  export XDG_CONFIG_HOME=$work/locked
  "$prefix/bin/kitvane" &
  pid=$!
  box=$(wait_for_window '^Kitvane$')
  [ -n "$box" ] || fail "no error box for the configuration folder that cannot be made"
  [ "$(count_windows '^Welcome To Kitvane$')" -eq 0 ] || fail "a first run although its record cannot be kept"
  "$closer" "$box"
  main=$(wait_for_window '^Kitvane - $')
  [ -n "$main" ] || fail "no normal start after the error box"
  sleep 0.5
  [ "$(count_windows '^Kitvane')" -eq 1 ] || fail "more than one error box"
  [ "$(count_windows '^Welcome To Kitvane$')" -eq 0 ] || fail "a first run although its record cannot be kept"
  close_and_wait "$main"
fi
echo "installed first and second run: ok"
