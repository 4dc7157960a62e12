#!/usr/bin/env bash
# Runs the real program twice in a fresh program folder on an X display (run it under
# xvfb-run): the first run shows the welcome window, which is closed with the mouse; the files
# it wrote are checked; the second run is a normal start; each run ends by closing its main
# window. Usage: first_and_second_run.sh <kitvane binary> <close_window helper>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$@"

# The program keeps its files beside its binary, so it runs from a copy in the fresh folder;
# the marker keeps that copy portable.
cp "$binary" "$work/kitvane"
touch "$work/portable"
# A portable program leaves the user's own folders alone.
mkdir "$work/home"
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME

# First run: the welcome window comes first.
"$work/kitvane" &
pid=$!
welcome=$(wait_for_window '^Welcome To Kitvane$')
[ -n "$welcome" ] || fail "no welcome window on the first run"
grep -qaE '^#[0-9]{4}-[0-9]{2}-[0-9]{2}#,"J"'$'\r''$' "$work/KitvaneUSRD.Dat" ||
  fail "KitvaneUSRD.Dat does not hold the first-run record: $(od -c "$work/KitvaneUSRD.Dat" | head -n 2)"
same_bytes "$work/KVSET.KVD" '"%s/"\r\n' "$work"
xdotool search --onlyvisible --name '^Kitvane' >/dev/null 2>&1 && fail "the main window appeared before the welcome window closed"

# "Close" stands at 9240, 8160 twips, 1695 x 375: its middle is at 672, 556 pixels.
xdotool mousemove --window "$welcome" 672 556 click 1
main=$(wait_for_window '^Kitvane$')
[ -n "$main" ] || fail "no main window after the welcome window"
close_and_wait "$main"

# Second run: a normal start with all settings empty; nothing is rewritten.
first_record=$(od -c "$work/KitvaneUSRD.Dat")
"$work/kitvane" &
pid=$!
main=$(wait_for_window '^Kitvane - $')
[ -n "$main" ] || fail "no main window captioned \"Kitvane - \" on the second run"
xdotool search --name '^Welcome To Kitvane$' >/dev/null 2>&1 && fail "the welcome window came again"
[ "$(od -c "$work/KitvaneUSRD.Dat")" = "$first_record" ] || fail "KitvaneUSRD.Dat changed on a normal start"
same_bytes "$work/KVSET.KVD" '"%s/"\r\n' "$work"
# Closing the main window ends the program also while the options window is open.
sleep 0.5
xdotool mousemove --window "$main" 127 9 click 1  # "Setup", the fourth item of the menu bar (File, Edit, View)
[ -n "$(wait_for_window '^Kitvane Options$')" ] || fail "Setup did not open the options window"
close_and_wait "$main"
for folder in "$HOME/.config/kitvane" "$HOME/.local/share/kitvane"; do
  [ ! -e "$folder" ] || fail "the portable program made $folder"
done
echo "first and second run: ok"
