#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run) on a saved profile whose
# disabled folder starts empty, then creates a file there from outside while the program runs.
# The list must show it without a click: the list is given the focus, Home selects its first
# name, and the info file the program writes for the add-on shown proves which name that was.
# Usage: live_folder_run.sh <kitvane binary> <close_window helper>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$@"

# The program keeps its files beside its binary, so it runs from a copy in the fresh folder.
cp "$binary" "$work/kitvane"
mkdir -p "$work/off" "$work/maps" "$work/info"
printf '"/bin/true"\r\n"%s"\r\n"Game"\r\n"Maps","%s"\r\n"",""\r\n"",""\r\n"",""\r\n' \
  "$work/off" "$work/maps" >"$work/last.KVF"
printf '#2026-01-01#,"%s"\r\n' "$work/last.KVF" >"$work/KitvaneUSRD.Dat"
printf '"%s/"\r\n' "$work/info" >"$work/KVSET.KVD"

"$work/kitvane" &
pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kitvane - Maps$' 2>/dev/null | head -n 1)
[ -n "$main" ] || fail "no main window captioned \"Kitvane - Maps\""
sleep 0.5

# Another program puts an add-on into the disabled folder.
printf 'addon' >"$work/off/arrived outside.pak"

# The disabled list `UA` stands at 120, 720 twips, 3255 x 4575: with the window given the input
# focus (there is no window manager to give it), a click low in the list, below any name, gives
# the list the focus; Home then selects its first name and shows that add-on's info.
info="$work/info/arrived outside.pak.ADF"
for _ in $(seq 50); do
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 100 340 click 1
  xdotool key Home
  [ -f "$info" ] && break
  sleep 0.2
done
[ -f "$info" ] || fail "the file created outside never showed in the disabled list: $(ls "$work/info")"
grep -qa 'NO INFO' "$info" || fail "the info file holds $(od -c "$info" | head -n 2)"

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
echo "live folder run: ok"
