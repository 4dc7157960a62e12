#!/usr/bin/env bash
# Makes the welcome window's picture, resources/ftime_shot.png: the main window of a normal start
# with empty settings, with the options window open in front of it, 724 x 534 pixels from the
# main window's top left corner. Run it on an X display, e.g.
#   xvfb-run -a -s "-screen 0 1024x768x24" scripts/ftime_shot.sh build/kitvane resources/ftime_shot.png
set -euo pipefail
binary=$1
out=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$binary" "$work/kitvane"
out=$(realpath "$out")
# The lists start on the working folder: an empty one.
mkdir "$work/empty"
cd "$work/empty"
# A last-profile record naming no profile: a normal start with every field empty.
printf '#2024-01-01#,"J"\r\n' >"$work/KitvaneUSRD.Dat"
printf '"%s/"\r\n' "$work" >"$work/KVSET.KVD"
"$work/kitvane" &
pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kitvane - $' | head -n 1)
sleep 1
# "Setup" is the second item of the menu bar.
xdotool mousemove --window "$main" 58 9 click 1
options=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kitvane Options$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$main")"
# The options window stands where the welcome window's circle falls on its first type's
# folder box.
xdotool windowmove "$options" $((X + 60)) $((Y + 123))
sleep 1
xdotool mousemove 1000 760
import -window root -crop "724x534+${X}+${Y}" +repage "$out"
