#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run) started on an archive, as
# `kitvane pack.zip`: the install window lists its files, the add-on checked; Enter installs
# good.pak into the shown type's folder, its notes are the archive's readme, and the entry
# named ../escape.pak lands nowhere. Then a second start hands three archives to the running
# copy, as `kitvane a.7z b.tar.gz c.zip`: one install window lists every archive's files at
# once, and one Enter installs every add-on of the three. $KITVANE_SHOTS (a folder), where set,
# takes screenshots of the lists. Usage: archive_run.sh <kitvane binary> <close_window helper> <make_archive helper>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$1" "$2"
maker=$3

mkdir "$work/home"
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME

# A portable program folder on a normal start: type 1 "Maps" in game/maps.
mkdir -p "$work/p/info" "$work/game/maps" "$work/game/off" "$work/downloads"
cp "$binary" "$work/p/kitvane"
touch "$work/p/portable"
printf '"%s/"\r\n' "$work/p/info" >"$work/p/KVSET.KVD"
printf '"/bin/true"\r\n"%s"\r\n"Game"\r\n"Maps","%s"\r\n"",""\r\n"",""\r\n"",""\r\n' \
  "$work/game/off" "$work/game/maps" >"$work/p/first.KVF"
printf '#2026-01-01#,"%s"\r\n' "$work/p/first.KVF" >"$work/p/KitvaneUSRD.Dat"
"$maker" "$work/downloads/pack.zip" good.pak "good map" readme.txt "Fine maps by K." ../escape.pak "escaped" ||
  fail "could not make pack.zip"

(cd "$work/downloads" && exec "$work/p/kitvane" pack.zip) &
pid=$!
main=$(wait_for_window '^Kitvane - Maps$')
[ -n "$main" ] || fail "no main window captioned \"Kitvane - Maps\""
install=$(wait_for_window '^Install An Addon$')
[ -n "$install" ] || fail "no install window for pack.zip"
xdotool windowfocus --sync "$install"
sleep 1
if [ -n "${KITVANE_SHOTS:-}" ]; then
  import -window root "$KITVANE_SHOTS/archive_list.png"
fi

# Enter installs the checked files.
xdotool key --delay 120 Return
for _ in $(seq 100); do
  [ -f "$work/game/maps/good.pak" ] && break
  sleep 0.1
done
[ "$(cat "$work/game/maps/good.pak" 2>/dev/null)" = "good map" ] || fail "good.pak was not installed into game/maps"
[ "$(find "$work" -name escape.pak | wc -l)" -eq 0 ] || fail "escape.pak landed at $(find "$work" -name escape.pak)"
[ ! -e "$work/game/maps/readme.txt" ] || fail "the readme was installed, unchecked"
[ -f "$work/downloads/pack.zip" ] || fail "the archive is gone from the downloads"
for _ in $(seq 100); do
  [ -f "$work/p/info/good.pak.ADF" ] && break
  sleep 0.1
done
grep -q 'Fine maps by K.' "$work/p/info/good.pak.ADF" 2>/dev/null ||
  fail "good.pak's notes are not the readme: $(cat "$work/p/info/good.pak.ADF" 2>/dev/null)"
echo "Enter installed good.pak with the readme as its notes, and nothing outside the folder"
sleep 0.5
if [ -n "${KITVANE_SHOTS:-}" ]; then
  import -window root "$KITVANE_SHOTS/archive_done.png"
fi

xdotool key --delay 120 Escape
for _ in $(seq 100); do
  [ "$(count_windows '^Install An Addon$')" -eq 0 ] && break
  sleep 0.1
done

# Three archives handed over by a second start: all listed in the one window, grouped.
"$maker" "$work/downloads/a.7z" alpha.pak "alpha map" alpha.txt "about alpha" || fail "could not make a.7z"
"$maker" "$work/downloads/b.tar.gz" bravo.pak "bravo map" || fail "could not make b.tar.gz"
"$maker" "$work/downloads/c.zip" charlie.pak "charlie map" || fail "could not make c.zip"
(cd "$work/downloads" && "$work/p/kitvane" a.7z b.tar.gz c.zip) || fail "the second start failed"
install=$(wait_for_window '^Install An Addon$')
[ -n "$install" ] || fail "no install window for the three archives"
[ "$(count_windows '^Install An Addon$')" -eq 1 ] || fail "more than one install window"
xdotool windowfocus --sync "$install"
sleep 1
if [ -n "${KITVANE_SHOTS:-}" ]; then
  import -window root "$KITVANE_SHOTS/three_archives_list.png"
fi
xdotool key --delay 120 Return
for name in alpha bravo charlie; do
  for _ in $(seq 100); do
    [ -f "$work/game/maps/$name.pak" ] && break
    sleep 0.1
  done
  [ "$(cat "$work/game/maps/$name.pak" 2>/dev/null)" = "$name map" ] || fail "$name.pak was not installed by the one Enter"
done
[ ! -e "$work/game/maps/alpha.txt" ] || fail "alpha.txt was installed, unchecked"
echo "one Enter installed the add-ons of three archives handed over together"
sleep 0.5
if [ -n "${KITVANE_SHOTS:-}" ]; then
  import -window root "$KITVANE_SHOTS/three_archives_done.png"
fi
xdotool key --delay 120 Escape
close_and_wait "$main"
echo "archive run: ok"
