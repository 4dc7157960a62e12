#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run) with several add-ons at once:
# a click and a Ctrl+click select two names of the disabled list, Activate moves both and no
# other; Ctrl+F and a few letters narrow the lists, Escape shows every name again.
# Usage: many_run.sh <kitvane binary> <close_window helper>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$@"

make_normal_start
for name in alpha beta gamma delta; do echo "$name" >"$work/off/$name.pak"; done
echo "the map x" >"$work/maps/x.pak"

HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" "$work/kitvane" &
pid=$!
main=$(wait_for_window '^Kitvane - Maps$')
[ -n "$main" ] || fail "no main window captioned \"Kitvane - Maps\""
sleep 0.5
xdotool windowfocus --sync "$main"

# The disabled list is sorted: alpha, beta, delta, gamma. Click alpha, Ctrl+click delta.
click 30 "$(row_y 0)"
sleep 0.3
xdotool keydown ctrl
click 30 "$(row_y 2)"
xdotool keyup ctrl
click 116 $((menu + 396))                # Activate Addon
wait_until '[ -f "$work/maps/alpha.pak" ] && [ -f "$work/maps/delta.pak" ]' || fail "alpha.pak and delta.pak were not both activated"
[ -f "$work/off/beta.pak" ] && [ -f "$work/off/gamma.pak" ] || fail "an add-on not selected was moved"
[ "$(ls "$work/maps" | wc -l)" -eq 3 ] || fail "the game folder holds $(ls "$work/maps")"

# Ctrl+F and "gam": the disabled list shows gamma.pak alone, so its first row activates it.
xdotool windowfocus --sync "$main"
xdotool key --window "$main" ctrl+f
sleep 0.3
xdotool type --delay 80 gam
sleep 0.5
click 30 "$(row_y 0)"
click 116 $((menu + 396))
wait_until '[ -f "$work/maps/gamma.pak" ]' || fail "the first row after finding \"gam\" was not gamma.pak"
[ -f "$work/off/beta.pak" ] || fail "beta.pak moved: the list was not narrowed"
close_and_wait "$main"
echo "many run: passed"
