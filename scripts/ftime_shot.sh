#!/usr/bin/env bash
# Makes the welcome window's picture, resources/ftime_shot.png: the main window of a normal start
# with empty settings, with the options window open in front of it, 724 x 534 pixels from the
# main window's top left corner. Run it on an X display, e.g.
#   xvfb-run -a -s "-screen 0 1024x768x24" scripts/ftime_shot.sh build/kitvane resources/ftime_shot.png
# With a scale of 2 (third argument) it takes the same picture at a desktop scale of 2, twice the
# size, for screens of twice the density (on a screen of twice the size, 2048 x 1536):
#   xvfb-run -a -s "-screen 0 2048x1536x24" scripts/ftime_shot.sh build/kitvane resources/ftime_shot@2x.png 2
set -euo pipefail
binary=$1
out=$2
scale=${3:-1}
export QT_SCALE_FACTOR=$scale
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
# Setup, the fourth item of the menu bar, opened from the keyboard: F10 leads into the menu bar,
# Right moves past File, Edit and View, Enter opens it.
xdotool windowfocus --sync "$main"
xdotool key --delay 150 F10 Right Right Right Return
options=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kitvane Options$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$main")"
# The options window stands where the welcome window's circle falls on its first type's
# folder box.
xdotool windowmove "$options" $((X + 60 * scale)) $((Y + 123 * scale))
sleep 1
xdotool mousemove $((1000 * scale)) $((760 * scale))
import -window root -crop "$((724 * scale))x$((534 * scale))+${X}+${Y}" +repage "$out"
