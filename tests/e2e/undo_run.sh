#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run) and takes steps back from the
# keyboard: Activate, then Ctrl+Z puts the add-on back; Delete Activated Addon with Yes, then
# Ctrl+Z brings the add-on back from the trash with its content and takes it off the deleted
# add-ons list; Ctrl+Shift+Z deletes it again.
# Usage: undo_run.sh <kitvane binary> <close_window helper>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$@"

make_normal_start
echo alpha >"$work/off/alpha.pak"
echo "the map x" >"$work/maps/x.pak"

HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" "$work/kitvane" &
pid=$!
main=$(wait_for_window '^Kitvane - Maps$')
[ -n "$main" ] || fail "no main window captioned \"Kitvane - Maps\""
sleep 0.5
xdotool windowfocus --sync "$main"

click 30 "$(row_y 0)"                    # alpha.pak in the disabled list
click 116 $((menu + 396))                # Activate Addon
wait_until '[ -f "$work/maps/alpha.pak" ]' || fail "alpha.pak was not activated"
xdotool key --window "$main" ctrl+z
wait_until '[ -f "$work/off/alpha.pak" ] && [ ! -f "$work/maps/alpha.pak" ]' || fail "Ctrl+Z did not put alpha.pak back"
same_bytes "$work/off/alpha.pak" 'alpha\n'

# x.pak is the only name in the active list now: Delete Activated Addon, Yes.
click 520 "$(row_y 0)"
click 116 $((menu + 428))
sleep 0.5
xdotool key Return
wait_until '[ ! -f "$work/maps/x.pak" ]' || fail "x.pak was not deleted"
ls "$work/home/.local/share/Trash/files/x.pak" >/dev/null || fail "x.pak is not in the trash"
grep -qa 'x.pak' "$work/KitvaneDELD.Dat" || fail "x.pak is not on the deleted add-ons list"
xdotool windowfocus --sync "$main"
xdotool key --window "$main" ctrl+z
wait_until '[ -f "$work/maps/x.pak" ]' || fail "Ctrl+Z did not bring x.pak back from the trash"
same_bytes "$work/maps/x.pak" 'the map x\n'
[ -z "$(ls -A "$work/home/.local/share/Trash/info")" ] || fail "the trash still holds x.pak's record"
! grep -qa 'x.pak' "$work/KitvaneDELD.Dat" 2>/dev/null || fail "x.pak is still on the deleted add-ons list"

xdotool key --window "$main" ctrl+shift+z
wait_until '[ ! -f "$work/maps/x.pak" ]' || fail "Ctrl+Shift+Z did not delete x.pak again"

close_and_wait "$main"
echo "undo run: passed"
