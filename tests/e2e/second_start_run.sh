#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run), then starts it a second time on
# the same program files while another copy, on program files of its own, has the focus and
# stands over it: the second start ends at once, and the first window comes to the front, still
# the only window of those files. Usage: second_start_run.sh <kitvane binary>
# <close_window helper>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$@"
other_pid=
trap '[ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null; end_run' EXIT

mkdir "$work/home"
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME

# Two program folders, each with a copy of the program and a normal start: "first" with every
# setting empty ("Kitvane - "), "other" on a profile whose type 1 is "Maps" ("Kitvane - Maps").
for folder in first other; do
  mkdir -p "$work/$folder/info"
  cp "$binary" "$work/$folder/kitvane"
  touch "$work/$folder/portable"
  printf '"%s/"\r\n' "$work/$folder/info" >"$work/$folder/KVSET.KVD"
done
printf '#2024-03-09#,"J"\r\n' >"$work/first/KitvaneUSRD.Dat"
mkdir -p "$work/other/off" "$work/other/maps"
printf '"/bin/true"\r\n"%s"\r\n"Game"\r\n"Maps","%s"\r\n"",""\r\n"",""\r\n"",""\r\n' \
  "$work/other/off" "$work/other/maps" >"$work/other/last.KVF"
printf '#2026-01-01#,"%s"\r\n' "$work/other/last.KVF" >"$work/other/KitvaneUSRD.Dat"

"$work/first/kitvane" &
pid=$!
first=$(wait_for_window '^Kitvane - $')
[ -n "$first" ] || fail "no main window captioned \"Kitvane - \""

# A copy on other program files runs beside it, in front of it and with the focus.
"$work/other/kitvane" &
other_pid=$!
other=$(wait_for_window '^Kitvane - Maps$')
[ -n "$other" ] || fail "a copy on other program files did not start beside the first"
sleep 0.5
xdotool windowraise "$other"
xdotool windowfocus --sync "$other"
[ "$(xdotool getwindowfocus)" = "$other" ] || fail "the other copy did not take the focus"

# The second start on the first program files ends at once, and successfully.
started=$(date +%s%N)
status=0
timeout 20 "$work/first/kitvane" || status=$?
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
echo "the second start ended after $elapsed_ms ms"
[ "$(count_windows '^Kitvane - $')" -eq 1 ] || fail "there are $(count_windows '^Kitvane - $') windows of the first program files"
[ "$(pgrep -c -f "^$work/first/kitvane")" -eq 1 ] || fail "more than one copy runs on the first program files"

# The first window comes to the front: it stands over the other copy's window (xwininfo lists
# the top-level windows from the top down). Without a window manager the X server may keep the
# focus where it was (the request to take it carries the first copy's last event time), so the
# focus is only reported.
front=
for _ in $(seq 100); do
  front=$(xwininfo -root -children | grep -oE '^ +0x[0-9a-f]+ "Kitvane - (Maps)?"' | awk '{print $1}' | head -n 1)
  [ -n "$front" ] && [ "$(printf '%d' "$front")" = "$first" ] && break
  sleep 0.1
done
echo "in front: $front; the focus: $(xdotool getwindowfocus) (first $first, other $other)"
[ "$(printf '%d' "$front")" = "$first" ] || fail "the first window is not in front"

# The other copy is untouched and ends as usual; so does the first.
kill -0 "$other_pid" || fail "the other copy ended"
close_and_wait "$first"
pid=$other_pid
other_pid=
close_and_wait "$other"
echo "second start: ok"
