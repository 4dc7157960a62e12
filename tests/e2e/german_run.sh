#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run) under a German system locale:
# the menu bar leads to the German options window ("Kitvane-Einstellungen")
# and, through the help menu, to the German About window ("Über Kitvane"). Pictures of the main
# and options windows go to the folder given, to be looked at.
# Usage: german_run.sh <kitvane binary> <close_window helper> <folder for the pictures>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$1" "$2"
pictures=$3
mkdir -p "$pictures"

mkdir "$work/home"
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME LC_ALL LC_MESSAGES LANGUAGE
export LANG=de_DE.UTF-8

# A portable program folder on a normal start: type 1 "Maps" in game/maps, nothing else set.
mkdir -p "$work/p/info" "$work/game/maps" "$work/game/off"
cp "$binary" "$work/p/kitvane"
touch "$work/p/portable"
printf '"%s/"\r\n' "$work/p/info" >"$work/p/KVSET.KVD"
printf '"/bin/true"\r\n"%s"\r\n"Game"\r\n"Maps","%s"\r\n"",""\r\n"",""\r\n"",""\r\n' \
  "$work/game/off" "$work/game/maps" >"$work/p/first.KVF"
printf '#2026-01-01#,"%s"\r\n' "$work/p/first.KVF" >"$work/p/KitvaneUSRD.Dat"
echo castle >"$work/game/maps/castle.map"

"$work/p/kitvane" &
pid=$!
main=$(wait_for_window '^Kitvane - Maps$')
[ -n "$main" ] || fail "no main window captioned \"Kitvane - Maps\""
sleep 0.5
xdotool windowfocus --sync "$main"
wait_for_focus "$main" || fail "the main window did not take the focus"
import -window root "$pictures/main.png"

# F10 highlights Datei; Right, Right, Right move over Bearbeiten and Ansicht to Einstellungen.
press F10 Right Right Right Return
options=$(wait_for_window '^Kitvane-Einstellungen$')
[ -n "$options" ] || fail "F10, Right, Right, Right, Enter did not open the German options window: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
echo "the options window is captioned \"$(xdotool getwindowname "$options")\""
sleep 0.5
import -window root "$pictures/options.png"
"$closer" "$options"
wait_gone '^Kitvane-Einstellungen$' || fail "the options window did not close"

# Hilfe follows Einstellungen; Enter opens it, and its first item, Über, opens the About window.
xdotool windowfocus --sync "$main"
wait_for_focus "$main" || fail "the main window did not take the focus back"
press F10 Right Right Right Right Return Return
# xdotool's patterns match bytes where the display's locale is C: the caption is compared whole.
about=$(wait_for_window 'ber Kitvane$')
[ -n "$about" ] || fail "Hilfe, Über did not open the About window"
[ "$(xdotool getwindowname "$about")" = "Über Kitvane" ] || fail "the About window is captioned \"$(xdotool getwindowname "$about")\""
echo "the About window is captioned \"Über Kitvane\""
import -window root "$pictures/about.png"
press Escape
wait_gone 'ber Kitvane$' || fail "Escape did not close the About window"

close_and_wait "$main"
echo "German menus and windows: ok"
