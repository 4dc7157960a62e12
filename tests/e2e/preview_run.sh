#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run): a click on a disabled add-on
# with a .png beside it and F3 open the Preview window beside the main window, never over it,
# showing that picture; a click on an add-on without one shows "No preview". The window moved
# elsewhere is there again on the next start. With "openbox" as third argument the run has that
# window manager, which frames and places the windows; without, the windows stand where the
# program puts them. $KITVANE_SHOTS (a folder), where set, takes screenshots.
# Usage: preview_run.sh <kitvane binary> <close_window helper> [openbox]
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$1" "$2"
wm=${3:-}

make_normal_start
echo castle >"$work/off/castle.pak"
echo plain >"$work/off/plain.pak"
# The picture: red, with a blue disc and a white bar near its corners, its middle red.
convert -size 320x240 xc:'rgb(220,30,30)' -fill 'rgb(30,30,220)' -draw 'circle 50,50 80,50' \
  -fill white -draw 'rectangle 220,190 300,220' "$work/off/castle.png" || fail "could not draw castle.png"

wm_pid=
if [ "$wm" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
  trap 'end_run; [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true' EXIT
fi

shot=$work/shot.png
shoot() {
  import -window root "$shot"
  [ -n "${KITVANE_SHOTS:-}" ] && cp "$shot" "$KITVANE_SHOTS/preview-${wm:-nowm}-$1.png"
  return 0
}
# The colour at x, y of the screen's last screenshot, as "R,G,B".
colour_at() {
  convert "$shot" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
# X Y WIDTH HEIGHT of a window's inside.
geometry_of() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X $Y $WIDTH $HEIGHT"
}
overlaps() {  # x y w h x y w h
  [ "$1" -lt $(($5 + $7)) ] && [ "$5" -lt $(($1 + $3)) ] && [ "$2" -lt $(($6 + $8)) ] && [ "$6" -lt $(($2 + $4)) ]
}
start_program() {
  HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" "$work/kitvane" &
  pid=$!
  main=$(wait_for_window '^Kitvane - Maps$')
  [ -n "$main" ] || fail "no main window captioned \"Kitvane - Maps\""
  sleep 0.5
  xdotool windowfocus --sync "$main"
}
open_preview() {
  press F3
  preview=$(wait_for_window '^Preview$')
  [ -n "$preview" ] || fail "F3 opened no window captioned \"Preview\""
  sleep 0.5
}

start_program
click 30 "$(row_y 0)"  # castle.pak in the disabled list
open_preview
read -r mx my mw mh <<<"$(geometry_of "$main")"
read -r px py pw ph <<<"$(geometry_of "$preview")"
echo "main window at $mx,$my ${mw}x$mh; Preview at $px,$py ${pw}x$ph"
overlaps "$mx" "$my" "$mw" "$mh" "$px" "$py" "$pw" "$ph" && fail "the Preview window covers the main window"
[ "$pw" -ge 100 ] && [ "$ph" -ge 60 ] || fail "the Preview window is only ${pw}x$ph"

# The picture fills the window's middle: red there, and blue towards its top left.
cx=$((px + pw / 2))
cy=$((py + ph / 2))
for _ in $(seq 50); do
  shoot picture
  [[ "$(colour_at "$cx" "$cy")" =~ ^(2[0-4][0-9]|19[0-9]),([0-5]?[0-9]),([0-5]?[0-9])$ ]] && break
  sleep 0.2
done
middle=$(colour_at "$cx" "$cy")
[[ "$middle" =~ ^(2[0-4][0-9]|19[0-9]),([0-5]?[0-9]),([0-5]?[0-9])$ ]] || fail "the Preview window's middle is $middle, not the picture's red"
echo "the Preview window shows castle.png: its middle is $middle"

# An add-on without a picture: no red left, and dark text in the middle ("No preview").
click 30 "$(row_y 2)"  # plain.pak (castle.png, listed too, stands between)
for _ in $(seq 50); do
  shoot none
  [[ "$(colour_at "$cx" "$cy")" =~ ^(2[0-4][0-9]|19[0-9]),([0-5]?[0-9]),([0-5]?[0-9])$ ]] || break
  sleep 0.2
done
reds=$(convert "$shot" -crop "${pw}x$ph+$px+$py" +repage -fill black -fuzz 8% +opaque 'rgb(220,30,30)' \
  -format '%[fx:int(mean*w*h*3)]' info:)
[ "$reds" -lt 30 ] || fail "the Preview window still shows the picture ($reds red pixels) for plain.pak"
darkest=$(convert "$shot" -crop "160x40+$((cx - 80))+$((cy - 20))" +repage -colorspace Gray -format '%[fx:int(255*minima)]' info:)
brightest=$(convert "$shot" -crop "160x40+$((cx - 80))+$((cy - 20))" +repage -colorspace Gray -format '%[fx:int(255*maxima)]' info:)
[ "$darkest" -lt 100 ] && [ "$brightest" -gt 180 ] || fail "no text in the Preview window's middle (grey $darkest to $brightest)"
echo "plain.pak: no picture, a text in the Preview window's middle"

# Elsewhere and larger, then the program closed and started again.
xdotool windowmove --sync "$preview" 600 420
xdotool windowsize --sync "$preview" 360 260
sleep 0.5
read -r px py pw ph <<<"$(geometry_of "$preview")"
echo "Preview moved to $px,$py ${pw}x$ph"
close_and_wait "$main"
grep -q 'Preview' "$work/kitvane-windows.ini" 2>/dev/null || fail "the Preview window's place was not kept"

start_program
open_preview
read -r qx qy qw qh <<<"$(geometry_of "$preview")"
echo "Preview again at $qx,$qy ${qw}x$qh"
shoot again
[ "$qx" = "$px" ] && [ "$qy" = "$py" ] && [ "$qw" = "$pw" ] && [ "$qh" = "$ph" ] ||
  fail "the Preview window came back at $qx,$qy ${qw}x$qh, not at $px,$py ${pw}x$ph"
close_and_wait "$main"
echo "preview run${wm:+ ($wm)}: ok"
