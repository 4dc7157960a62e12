#!/usr/bin/env bash
# Runs the real program on an X display (run it under xvfb-run) while the world around it moves:
# - Tab from the first focus, where it would reach the info folder field below the window's
#   edge, reaches no box that a key changes: KVSET.KVD keeps its bytes; shown, the field is
#   reached there;
# - File > Launch on an application path with a space, whose first word names a program of its
#   own, starts nothing and says so;
# - Delete Activated Addon with Yes, in a home that has no data folder yet, makes the home trash
#   and puts the add-on there with its .trashinfo;
# - Activate of a file that another program is still appending to, from a disabled folder on a
#   disk of its own (a tmpfs, which needs root) to the game folder, leaves no copy, keeps the
#   file whole and growing, and says it is still being written.
# Usage: moving_world_run.sh <kitvane binary> <close_window helper>
set -euo pipefail

# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
start_run "$@"
writer=
mounted=
end_moving_world() {
  set +e
  [ -n "$writer" ] && kill "$writer" 2>/dev/null && wait "$writer" 2>/dev/null
  # The X server resets once the program's connection closes, and signals xvfb-run when it
  # has: a moment for that before xvfb-run cleans up.
  if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null
    sleep 0.5
  fi
  pid=
  if [ -n "$mounted" ]; then
    umount "$work/off" || umount -l "$work/off"
  fi
  end_run
}
trap 'end_moving_world' EXIT

# A program folder with a saved profile: the application path has a space in a folder name, and
# the start of the path up to the space is an executable file that leaves a marker.
cp "$binary" "$work/kitvane"
mkdir -p "$work/off" "$work/maps" "$work/info" "$work/home" "$work/My Game"
printf '#!/bin/sh\ntouch "%s/marker"\n' "$work" >"$work/My"
chmod +x "$work/My"
printf '"%s"\r\n"%s"\r\n"Game"\r\n"Maps","%s"\r\n"",""\r\n"",""\r\n"",""\r\n' \
  "$work/My Game/start.sh" "$work/off" "$work/maps" >"$work/last.KVF"
printf '#2026-01-01#,"%s"\r\n' "$work/last.KVF" >"$work/KitvaneUSRD.Dat"
printf '"%s/"\r\n' "$work/info" >"$work/KVSET.KVD"
cp "$work/KVSET.KVD" "$work/KVSET.before"

# The disabled folder on a disk of its own, so that an Activate copies across disks.
if [ "$(id -u)" -ne 0 ]; then
  growing_skip="not root, so no tmpfs for the disabled folder"
elif ! mount -t tmpfs -o size=300m tmpfs "$work/off" 2>"$work/mount.err"; then
  growing_skip="cannot mount a tmpfs: $(cat "$work/mount.err")"
else
  growing_skip=
  mounted=1
fi

# A large add-on, the first name of the disabled list, and a small one in the game folder.
seed_bytes=$((60 * 1024 * 1024))
seed() { head -c "$seed_bytes" < <(yes 'kitvane seed line'); }
big="$work/off/a big.pak"
[ -n "$growing_skip" ] || seed >"$big"
head -c 65536 < <(yes 'appended') >"$work/chunk"
printf 'kept in the trash\n' >"$work/maps/old.pak"

# A home of the run's own, with no data folder in it yet.
export HOME=$work/home
unset XDG_DATA_HOME
"$work/kitvane" &
pid=$!
main=$(wait_for_window '^Kitvane - Maps$')
[ -n "$main" ] || fail "no main window captioned \"Kitvane - Maps\""
sleep 0.5
xdotool windowfocus --sync "$main"

press() {
  sleep 0.2
  xdotool key --delay 80 "$@"
}
# Waits up to 10 s for the error box (captioned "Kitvane") and closes it with Return. Its text is
# not read: a message box here neither copies it nor lets it be selected.
answer_error_box() {
  local box
  box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Kitvane$' 2>/dev/null | head -n 1 || true)
  [ -n "$box" ] || fail "no box captioned \"Kitvane\" after $1"
  press Return
  for _ in $(seq 100); do
    [ "$(count_windows '^Kitvane$')" -eq 0 ] && return 0
    sleep 0.1
  done
  fail "the box after $1 did not close with Return"
}
kvset_unchanged() {
  cmp -s "$work/KVSET.before" "$work/KVSET.KVD" || fail "KVSET.KVD changed after $1: $(od -c "$work/KVSET.KVD" | head -n 3)"
}

window_height() { xdotool getwindowgeometry --shell "$main" | sed -n 's/^HEIGHT=//p'; }
tabs() {  # how many, and "shift+" for Shift+Tab
  local keys=()
  for _ in $(seq "$1"); do keys+=("${2:-}Tab"); done
  press "${keys[@]}"
}
# Space on the control that has the focus must open (or close) the extra options row: the
# window grows (or shrinks). This proves that control was Show (or Hide) Extra Options.
space_toggles_extra_row() {
  local before
  before=$(window_height)
  press space
  for _ in $(seq 50); do
    [ "$(window_height)" != "$before" ] && return 0
    sleep 0.1
  done
  fail "space after $1 did not $2 the extra options row: the focus was elsewhere"
}

# 1. The keyboard. The first focus is on Activate Addon. Its order of Tabs runs over the four
# buttons below the lists, the type buttons, the two lists, the rating bar (which takes no focus
# while no add-on is shown), the notes, Erase Info, the info folder field and Show Extra
# Options. The field stands below the window's edge and must be passed by: where it stands in
# the order (12 Tabs with no add-on shown), an x typed changes nothing, and the control there is
# Show Extra Options.
tabs 12
press x
sleep 0.5
kvset_unchanged "12 Tabs from Activate Addon, with no add-on shown, and an x"
space_toggles_extra_row "12 Tabs from Activate Addon" "open"
[ "$(count_windows '^Kitvane$')" -eq 0 ] || fail "a key opened a box"

# Shown, the field is reached there: a Shift+Tab back from Hide Extra Options, where the space
# left the focus, and an x changes KVSET.KVD; the folder typed back restores it. So the checks
# here would see a field the keys reach.
press shift+Tab x
for _ in $(seq 50); do
  cmp -s "$work/KVSET.before" "$work/KVSET.KVD" || break
  sleep 0.1
done
cmp -s "$work/KVSET.before" "$work/KVSET.KVD" && fail "the field shown was not reached by Shift+Tab from Hide Extra Options"
press ctrl+a
xdotool type --delay 10 "$work/info/"
sleep 0.5
kvset_unchanged "the info folder typed back"
press Tab
space_toggles_extra_row "a Tab from the field shown" "close"

# With an add-on shown the rating bar takes the focus too: the field's place is then 13 Tabs
# from Activate Addon. A click on old.pak shows it and gives the active list the focus, nine
# Shift+Tabs go back to Activate Addon.
click 520 "$(row_y 0)"
tabs 9 shift+
tabs 13
press x
sleep 0.5
kvset_unchanged "13 Tabs from Activate Addon, with an add-on shown, and an x"
space_toggles_extra_row "13 Tabs from Activate Addon" "open"
space_toggles_extra_row "the extra options opened" "close"
[ "$(count_windows '^Kitvane$')" -eq 0 ] || fail "a key opened a box"

# 2. File > Launch: the path names a missing file in "My Game"; "My" is never started.
click 15 9
sleep 0.5
xdotool mousemove 50 28 click 1   # Launch, the first item of the menu under File
answer_error_box "Launch"
sleep 1
[ ! -e "$work/marker" ] || fail "Launch started $work/My: the path was split at its space"

# 3. Delete Activated Addon, Yes: the home trash is made where the home has no data folder.
[ ! -e "$work/home/.local/share" ] || fail "the home has a data folder before the delete: $(find "$work/home")"
click 520 "$(row_y 0)"            # old.pak in the active list
click 116 $((menu + 428))         # Delete Activated Addon
question=$(timeout 10 xdotool search --sync --onlyvisible --name '^Add TO Deleted Addons list\?$' 2>/dev/null | head -n 1 || true)
[ -n "$question" ] || fail "no \"Add TO Deleted Addons list?\" box"
press Return                      # Yes
trash=$work/home/.local/share/Trash
for _ in $(seq 50); do
  [ -f "$trash/files/old.pak" ] && break
  sleep 0.1
done
[ ! -e "$work/maps/old.pak" ] || fail "old.pak is still in the game folder"
[ -f "$trash/files/old.pak" ] || fail "old.pak is not in the trash: $(find "$work/home" | head -n 20)"
same_bytes "$trash/files/old.pak" 'kept in the trash\n'
grep -qxF "Path=$work/maps/old.pak" "$trash/info/old.pak.trashinfo" ||
  fail "no .trashinfo naming where old.pak was: $(cat "$trash/info/old.pak.trashinfo" 2>&1)"
[ "$(count_windows '^Kitvane$')" -eq 0 ] || fail "the delete ended in an error box"

# 4. Activate while another program still appends to the add-on: 64 KiB every 20 ms, until the
# run tells it to stop (or a minute has passed).
if [ -n "$growing_skip" ]; then
  echo "SKIP: Activate of a file still being written: $growing_skip"
else
  (
    chunks=0
    while [ ! -e "$work/stop" ] && [ "$chunks" -lt 3000 ]; do
      cat "$work/chunk" >>"$big"
      chunks=$((chunks + 1))
      sleep 0.02
    done
    echo "$chunks" >"$work/chunks"
  ) &
  writer=$!
  sleep 0.5
  click 30 "$(row_y 0)"           # the big add-on in the disabled list
  game_folder_time=$(stat -c %y "$work/maps")
  click 116 $((menu + 396))       # Activate Addon
  answer_error_box "Activate of a file still being written"
  # The box is the copy's: the game folder changed (its copy came and went), so it is not the
  # box of a name that was not selected.
  [ "$(stat -c %y "$work/maps")" != "$game_folder_time" ] || fail "Activate tried no copy in the game folder"
  [ -z "$(ls -A "$work/maps")" ] || fail "the game folder holds $(ls -A "$work/maps")"
  size=$(stat -c %s "$big")
  sleep 0.5
  [ "$(stat -c %s "$big")" -gt "$size" ] || fail "the add-on stopped growing"
  touch "$work/stop"
  wait "$writer"
  writer=
  chunks=$(cat "$work/chunks")
  { seed; for _ in $(seq "$chunks"); do cat "$work/chunk"; done; } | cmp -s - "$big" ||
    fail "the add-on is not whole: $(stat -c %s "$big") bytes after $chunks chunks"
  [ -z "$(ls -A "$work/maps")" ] || fail "the game folder holds $(ls -A "$work/maps")"
  echo "the add-on grew by $chunks chunks of 64 KiB and stayed whole"
fi

close_and_wait "$main"
echo "moving world run: ok"
