#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run) as a person with the mouse:
# clicks an add-on in the active list, then one in the disabled list, Activate, the rating bar's
# right arrow and a note typed: the rating and the note land in the info file of the add-on
# activated. Then a name that is not UTF-8 is dragged from the disabled list to the active one,
# deleted there with Yes (onto the deleted add-ons list), and its look-alike, named with U+FFFD,
# is activated without the question that the deleted add-on would raise.
# Usage: one_addon_run.sh <kitvane binary> <close_window helper>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$@"

make_normal_start
echo x >"$work/maps/x.pak"
echo alpha >"$work/off/alpha.pak"
latin=$(printf 'caf\351.pak')          # Windows-1252, not UTF-8
twin=$(printf 'caf\357\277\275.pak')   # its look-alike: U+FFFD in UTF-8
echo latin >"$work/off/$latin"
echo twin >"$work/off/$twin"

# The trash of a home of the run's own.
HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" "$work/kitvane" &
pid=$!
main=$(wait_for_window '^Kitvane - Maps$')
[ -n "$main" ] || fail "no main window captioned \"Kitvane - Maps\""
sleep 0.5
xdotool windowfocus --sync "$main"


click 520 "$(row_y 0)"                   # x.pak in the active list
click 30 "$(row_y 0)"                    # alpha.pak in the disabled list
click 116 $((menu + 396))                # Activate Addon
[ -f "$work/maps/alpha.pak" ] || { sleep 1; [ -f "$work/maps/alpha.pak" ]; } || fail "alpha.pak was not activated"
click $((259 + 201 - 6)) $((menu + 296 + 8))  # the rating bar's right arrow
click 300 $((menu + 100))                # into the notes
xdotool key --delay 50 ctrl+End
xdotool type --delay 30 " e2e"
info="$work/info/alpha.pak.ADF"
for _ in $(seq 50); do
  [ -f "$info" ] && [ "$(cat "$info")" = "$(printf '51,"NO INFO e2e"\r')" ] && break
  sleep 0.1
done
same_bytes "$info" '51,"NO INFO e2e"\r\n'
[ ! -f "$work/info/x.pak.ADF" ] || grep -qa 'NO INFO' "$work/info/x.pak.ADF" || fail "x.pak's notes changed"

# The disabled list now holds the Latin-1 name first, its look-alike second. A press on the
# first row, a slanted path across the list, and the drop on the active list.
xdotool mousemove --window "$main" 30 "$(row_y 0)" mousedown 1
for step in 1 2 3 4 5 6 8 10 14 20 30 40; do
  xdotool mousemove --window "$main" $((30 + step * 12)) $(( $(row_y 0) + step * 3 ))
  sleep 0.05
done
for x in 300 400 480 520 540; do
  xdotool mousemove --window "$main" "$x" "$(row_y 3)"
  sleep 0.1
done
xdotool mouseup 1
for _ in $(seq 50); do
  [ -f "$work/maps/$latin" ] && break
  sleep 0.1
done
[ -f "$work/maps/$latin" ] || fail "the dragged name did not move: $(ls "$work/maps" | od -c | head -n 3)"
[ -f "$work/off/$twin" ] || fail "its look-alike moved instead"

# The moved name is highlighted in the active list: Delete Activated Addon, Yes.
click 116 $((menu + 428))
sleep 0.5
xdotool key Return
for _ in $(seq 50); do
  [ -f "$work/maps/$latin" ] || break
  sleep 0.1
done
[ ! -f "$work/maps/$latin" ] || fail "the dragged add-on was not deleted"
ls "$work/home/.local/share/Trash/files/" | grep -q caf || fail "the deleted add-on is not in the trash"
grep -qa "$latin" "$work/KitvaneDELD.Dat" || fail "the deleted add-on is not on the deleted add-ons list"

# Its look-alike is another add-on: activated without the question.
click 30 "$(row_y 0)"
click 116 $((menu + 396))
sleep 1
[ "$(count_windows '^Kitvane$')" -eq 0 ] || fail "the look-alike raised the already-tried question"
[ -f "$work/maps/$twin" ] || fail "the look-alike was not activated"

close_and_wait "$main"
echo "one add-on run: ok"
