#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run) as the desktop starts it: the
# keyboard way into the menu bar (F10, Right past Edit and View, Right, Enter opens Setup), then a settings profile named
# by a relative path on the command line of a second start, which the running copy shows in its
# options window and takes only when Apply is pressed there, and
# an add-on opened the same way, which the running copy offers in its install window; Escape
# closes that window. Usage: desktop_files_run.sh <kitvane binary> <close_window helper>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$@"

mkdir "$work/home"
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME

# A portable program folder on a normal start: type 1 "Maps" in game/maps, nothing else set.
mkdir -p "$work/p/info" "$work/game/maps" "$work/game/off" "$work/profiles" "$work/downloads"
cp "$binary" "$work/p/kitvane"
touch "$work/p/portable"
printf '"%s/"\r\n' "$work/p/info" >"$work/p/KVSET.KVD"
printf '"/bin/true"\r\n"%s"\r\n"Game"\r\n"Maps","%s"\r\n"",""\r\n"",""\r\n"",""\r\n' \
  "$work/game/off" "$work/game/maps" >"$work/p/first.KVF"
printf '#2026-01-01#,"%s"\r\n' "$work/p/first.KVF" >"$work/p/KitvaneUSRD.Dat"
# Another profile, named on the command line, and a downloaded add-on.
printf '"/bin/false"\r\n"%s"\r\n"Other Game"\r\n"Levels","%s"\r\n"",""\r\n"",""\r\n"",""\r\n' \
  "$work/game/off" "$work/game/maps" >"$work/profiles/other.KVF"
echo fortress >"$work/downloads/fortress.map"

"$work/p/kitvane" &
pid=$!
main=$(wait_for_window '^Kitvane - Maps$')
[ -n "$main" ] || fail "no main window captioned \"Kitvane - Maps\""
sleep 0.5
xdotool windowfocus --sync "$main"
wait_for_focus "$main" || fail "the main window did not take the focus"

# F10 highlights File; Right moves to Edit, then View, then Setup; Enter opens the options window.
press F10 Right Right Right Return
options=$(wait_for_window '^Kitvane Options$')
[ -n "$options" ] || fail "F10, Right, Right, Right, Enter did not open the options window"
echo "F10, Right, Right, Right, Enter opened Setup"

# A second start, in another folder, with a relative path: it ends at once, and the running copy
# shows the profile in its options window; nothing changes until Apply, which takes it, and the
# next start loads it too.
(cd "$work/profiles" && timeout 20 "$work/p/kitvane" other.KVF) || fail "the second start with a profile failed"
sleep 1
if grep -q "profiles/other.KVF" "$work/p/KitvaneUSRD.Dat"; then
  fail "the profile opened from outside was taken before Apply"
fi
xdotool mousemove --window "$options" 84 376 click 1  # Apply
for _ in $(seq 100); do
  grep -q "profiles/other.KVF" "$work/p/KitvaneUSRD.Dat" && break
  sleep 0.1
done
grep -q "\"$work/profiles/other.KVF\"" "$work/p/KitvaneUSRD.Dat" ||
  fail "the running copy did not load other.KVF: KitvaneUSRD.Dat holds $(cat "$work/p/KitvaneUSRD.Dat")"
[ "$(pgrep -c -f "^$work/p/kitvane")" -eq 1 ] || fail "more than one copy runs"
echo "kitvane other.KVF offered the profile in the running copy, and Apply took it"

# An add-on opened the same way: the install window opens for it, into the type's folder.
(cd "$work/downloads" && timeout 20 "$work/p/kitvane" fortress.map) || fail "the second start with an add-on failed"
install=$(wait_for_window '^Install An Addon$')
[ -n "$install" ] || fail "no install window for the add-on"
xdotool windowfocus --sync "$install"
wait_for_focus "$install" || fail "the install window did not take the focus"
# Tab from the destination box to Install Addon, which installs the file given, with no dialog.
press Tab space
for _ in $(seq 100); do
  [ -f "$work/game/maps/fortress.map" ] && break
  sleep 0.1
done
[ "$(cat "$work/game/maps/fortress.map" 2>/dev/null)" = fortress ] || fail "fortress.map was not installed into game/maps"
[ ! -e "$work/downloads/fortress.map" ] || fail "fortress.map is still in the downloads"
# Escape closes the install window, as Cancel does.
press Escape
wait_gone '^Install An Addon$' || fail "Escape did not close the install window"
echo "the add-on was installed and Escape closed the install window"

close_and_wait "$main"
echo "desktop files: ok"
