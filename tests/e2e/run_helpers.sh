# Helpers for the end-to-end scripts, which run the real program on an X display. Source it
# after setting $closer (the close_window helper); $pid is the running program.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The start of a script run as `<script> <kitvane binary> <close_window helper>`: sets $binary
# and $closer, makes the scratch folder $work, and on exit ends the program and removes $work.
start_run() {
  binary=$1
  closer=$2
  work=$(mktemp -d)
  pid=
  trap 'end_run' EXIT
}
end_run() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}

# The id of the first visible window whose caption matches the pattern, waiting up to 30 s.
wait_for_window() {
  timeout 30 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# How many visible windows have a caption that matches the pattern.
count_windows() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}

# Closes the window with its close message and waits up to 30 s for the program to end; a
# program still running then is stopped and counts as a failure.
close_and_wait() {
  echo "closing window $1: $(xdotool getwindowname "$1")"
  "$closer" "$1"
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program still runs after its main window was closed"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

same_bytes() {  # file, expected bytes (printf format and arguments)
  local file=$1
  shift
  # shellcheck disable=SC2059
  printf "$@" | cmp -s - "$file" || fail "$file holds $(od -c "$file" | head -n 3)"
}

# Places in the main window, in pixels of its client area (twips / 15); the menu bar above the
# client area is 19 pixels high, and with no window manager the window stands at the screen's
# corner. The lists stand at 8,48 (UA) and 496,48 (A); a row is a line of the 8-point font, 13
# pixels. $main is the main window.
menu=19
row_y() { echo $((menu + 48 + 8 + $1 * 13)); }
click() {
  sleep 0.3
  xdotool mousemove --window "$main" "$1" "$2" click 1
}

# Waits up to 10 s for the window with this id to have the keyboard focus.
wait_for_focus() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# Presses keys, one after another, after a moment for the window to settle.
press() {
  sleep 0.3
  xdotool key --delay 120 "$@"
}
# Waits up to 10 s until no visible window's caption matches the pattern.
wait_gone() {
  for _ in $(seq 100); do
    [ "$(count_windows "$1")" -eq 0 ] && return 0
    sleep 0.1
  done
  return 1
}

# A portable program folder in $work on a normal start: the last profile names the disabled
# folder $work/off and type 1 "Maps" in $work/maps, and the info folder is $work/info/.
make_normal_start() {
  cp "$binary" "$work/kitvane"
  mkdir -p "$work/off" "$work/maps" "$work/info" "$work/home/.local/share"
  printf '"/bin/true"\r\n"%s"\r\n"Game"\r\n"Maps","%s"\r\n"",""\r\n"",""\r\n"",""\r\n' \
    "$work/off" "$work/maps" >"$work/last.KVF"
  printf '#2026-01-01#,"%s"\r\n' "$work/last.KVF" >"$work/KitvaneUSRD.Dat"
  printf '"%s/"\r\n' "$work/info" >"$work/KVSET.KVD"
}

# Waits up to 5 s for a test to hold.
wait_until() {
  for _ in $(seq 50); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
