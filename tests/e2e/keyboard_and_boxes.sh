#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run) as a person at the keyboard and
# mouse would: sets up a type in the options window, saves the settings (the box that says so
# must open over the options window and give the focus back to it), applies them, then goes
# into the lists with Tab and Down and types a note, which must land in the info file of the
# highlighted add-on. Usage: keyboard_and_boxes.sh <kitvane binary> <close_window helper>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$@"

# Waits up to 10 s for the keyboard focus to be in window $1.
wait_for_focus() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Clicks at x, y pixels of window $1's client area, after a short pause for the window to settle.
click_at() {
  sleep 0.3
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Types text into the control that has the focus.
type_text() {
  sleep 0.2
  xdotool type --delay 20 "$1"
}

press() {
  sleep 0.2
  xdotool key --delay 80 "$@"
}

# Waits up to 10 s for file $1 to hold exactly the bytes of the printf format and arguments.
wait_for_bytes() {
  local file=$1
  shift
  local expected
  # shellcheck disable=SC2059
  expected=$(printf "$@" | od -c)
  for _ in $(seq 100); do
    [ -f "$file" ] && [ "$(od -c <"$file")" = "$expected" ] && return 0
    sleep 0.1
  done
  fail "$file holds $(od -c "$file" 2>/dev/null | head -n 3 || echo nothing)"
}

# A program folder of a normal start with every setting empty; the info folder is the program
# folder. One add-on is active in the game's maps folder, one is disabled.
cp "$binary" "$work/kitvane"
printf '"%s/"\r\n' "$work" >"$work/KVSET.KVD"
printf '#2024-03-09#,"J"\r\n' >"$work/KitvaneUSRD.Dat"
mkdir -p "$work/game/maps" "$work/game/off"
echo castle >"$work/game/maps/castle.map"
echo old >"$work/game/off/old.map"

"$work/kitvane" &
pid=$!
main=$(wait_for_window '^Kitvane - $')
[ -n "$main" ] || fail "no main window"

# Setup, the fourth item of the menu bar (after File, Edit and View), opens the options window.
click_at "$main" 127 9
options=$(wait_for_window '^Kitvane Options$')
[ -n "$options" ] || fail "Setup did not open the options window"

# Places in the options window, in pixels (twips / 15). The disabled path box starts at 160;
# its label reaches 49 pixels into it: the click at 165 lands where the label lies beneath.
click_at "$options" 165 49
type_text "$work/game/off"
click_at "$options" 100 137  # the name box of type 1
type_text "Maps"
click_at "$options" 396 137  # the folder box of type 1
type_text "$work/game/maps"

# Save Settings opens the file dialog over the options window; the name box has the focus.
click_at "$options" 348 376
save_dialog=$(wait_for_window '^Save As$')
[ -n "$save_dialog" ] || fail "Save Settings did not open its file dialog"
wait_for_focus "$save_dialog" || fail "the file dialog does not have the focus"
type_text "$work/mine.KVF"
press Return

# The box that tells where the settings went belongs to the options window: it is that
# window's transient, it stands over it, and it has the focus.
box=$(wait_for_window '^Kitvane$')
[ -n "$box" ] || fail "no box after Save Settings"
transient_for=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
[ "$((transient_for))" = "$options" ] ||
  fail "the box is transient for ${transient_for:-nothing}, not for the options window $(printf '0x%x' "$options")"
eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/BOX_/')"
eval "$(xdotool getwindowgeometry --shell "$options" | sed 's/^/OPT_/')"
box_middle_x=$((BOX_X + BOX_WIDTH / 2))
box_middle_y=$((BOX_Y + BOX_HEIGHT / 2))
[ "$box_middle_x" -ge "$OPT_X" ] && [ "$box_middle_x" -le $((OPT_X + OPT_WIDTH)) ] &&
  [ "$box_middle_y" -ge "$OPT_Y" ] && [ "$box_middle_y" -le $((OPT_Y + OPT_HEIGHT)) ] ||
  fail "the box (middle at $box_middle_x, $box_middle_y) does not stand over the options window"
wait_for_focus "$box" || fail "the box does not have the focus"
[ -f "$work/mine.KVF" ] || fail "Save Settings wrote no profile"
press Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Kitvane$' >/dev/null 2>&1 || break
  sleep 0.1
done
wait_for_focus "$options" || fail "the focus did not come back to the options window (it is in $(xdotool getwindowfocus))"

# Apply: the main window shows type 1.
click_at "$options" 84 376
[ -n "$(wait_for_window '^Kitvane - Maps$')" ] || fail "Apply did not show type 1 in the main window"

# The keyboard path: the first type button (clicked: the focus is on it), Tab to the disabled
# list, Down, Tab to the active list, Down, Tab twice to the notes, a note typed.
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/MAIN_/')"
menu_bar=$((MAIN_HEIGHT - 534))  # the client area is 534 pixels high
click_at "$main" 88 $((menu_bar + 20))
wait_for_focus "$main" || fail "the main window does not have the focus"
press Tab Tab Tab Tab Down
wait_for_bytes "$work/old.map.ADF" '50,"NO INFO"\r\n'
press Tab Down
wait_for_bytes "$work/castle.map.ADF" '"50","NO INFO"\r\n'
press Tab Tab ctrl+a
type_text "great castle"
wait_for_bytes "$work/castle.map.ADF" '50,"great castle"\r\n'
wait_for_bytes "$work/old.map.ADF" '50,"NO INFO"\r\n'

# F10 leads into the menu bar; Enter opens File, Down goes to the install item and Enter opens
# the install window, which Escape closes: the keyboard is back in the main window, in the notes,
# with or without a window manager. $KITVANE_SHOTS (a folder), where set, takes pictures.
press F10
sleep 0.8
if [ -n "${KITVANE_SHOTS:-}" ]; then
  import -window root "$KITVANE_SHOTS/f10_file_highlighted.png"
fi
press Return Down Return
install=$(wait_for_window '^Install An Addon$')
[ -n "$install" ] || fail "F10, Enter, Down, Enter did not open the install window"
wait_for_focus "$install" || fail "the install window does not have the focus"
press Escape
for _ in $(seq 100); do
  [ "$(xdotool search --onlyvisible --name '^Install An Addon$' 2>/dev/null | wc -l)" -eq 0 ] && break
  sleep 0.1
done
wait_for_focus "$main" || fail "the keyboard did not come back to the main window (it is in $(xdotool getwindowfocus))"
type_text " again"
wait_for_bytes "$work/castle.map.ADF" '50,"great castle again"\r\n'
echo "the keyboard came back to the main window after the install window closed"

echo "closing window $main"
"$closer" "$main"
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program still runs after its main window was closed"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "keyboard and boxes: ok"
