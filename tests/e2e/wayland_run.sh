#!/usr/bin/env bash
# Runs the real program on a Wayland session: a headless weston of its own, and Qt's wayland
# platform. The main window comes up and the compositor shows it; F3 opens the Preview window as
# a tool window of the main window, which the compositor places; a second start hands an add-on
# over to the running copy and ends; the Preview window's place file keeps its size and no
# position. Neither start prints anything on standard error. A headless compositor has no
# keyboard: keys come through the driver loaded into the program (wayland_driver.cpp).
# Ends with 77 (skipped) only where weston cannot start, saying why.
# Usage: wayland_run.sh <kitvane binary> <wayland driver library>
set -euo pipefail

binary=$1
driver_library=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

work=$(mktemp -d)
pid=
weston_pid=
end_run() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && wait "$weston_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap end_run EXIT

# The session: a runtime folder of its own, no X display.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset DISPLAY
display=kitvane-e2e-$$
command -v weston >/dev/null || skip "weston is not installed (scripts/deps.sh test)"
weston --backend=headless-backend.so --socket="$display" --width=1280 --height=1024 --idle-time=0 \
  --no-config >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$display" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/$display" ]; then
  echo "weston's log:"
  cat "$work/weston.log"
  skip "weston did not start a headless compositor"
fi
export WAYLAND_DISPLAY=$display QT_QPA_PLATFORM=wayland
echo "weston runs on $WAYLAND_DISPLAY"

# A portable program folder on a normal start: the disabled folder $work/off, type 1 "Maps".
cp "$binary" "$work/kitvane"
touch "$work/portable"
mkdir -p "$work/off" "$work/maps" "$work/info" "$work/home/.local/share" "$work/driver"
printf '"/bin/true"\r\n"%s"\r\n"Game"\r\n"Maps","%s"\r\n"",""\r\n"",""\r\n"",""\r\n' \
  "$work/off" "$work/maps" >"$work/last.KVF"
printf '#2026-01-01#,"%s"\r\n' "$work/last.KVF" >"$work/KitvaneUSRD.Dat"
printf '"%s/"\r\n' "$work/info" >"$work/KVSET.KVD"
echo castle >"$work/off/castle.pak"
echo new >"$work/new.pak"
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share

# Sends a command to the driver and waits up to 10 s for its answer.
ask() {
  rm -f "$work/driver/report"
  printf '%s\n' "$1" >"$work/driver/command.new"
  mv "$work/driver/command.new" "$work/driver/command"
  for _ in $(seq 100); do
    if [ -f "$work/driver/report" ]; then
      cat "$work/driver/report"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended; its standard error: $(cat "$work/first.err")"
    sleep 0.1
  done
  fail "the driver did not answer \"$1\""
}
# Waits up to 15 s for a visible window, shown by the compositor, whose report line matches.
wait_for_line() {
  local windows=
  for _ in $(seq 75); do
    windows=$(ask windows)
    if grep -qE "$1" <<<"$windows"; then
      grep -E "$1" <<<"$windows"
      return 0
    fi
    sleep 0.2
  done
  fail "no window like \"$1\"; the windows are: $windows"
}

LD_PRELOAD=$driver_library KITVANE_DRIVER=$work/driver "$work/kitvane" 2>"$work/first.err" &
pid=$!
main=$(wait_for_line $'^Kitvane - Maps\texposed\t')
echo "main window: $main"

ask "key F3 Kitvane - Maps" >/dev/null
preview=$(wait_for_line $'^Preview\texposed\t')
echo "Preview window: $preview"
IFS=$'\t' read -r _ _ parent kind size <<<"$preview"
[ "$parent" = "Kitvane - Maps" ] || fail "the Preview window's parent is \"$parent\", not the main window"
[ "$kind" = tool ] || fail "the Preview window is a $kind, not a tool window of the main window"
w=${size%x*}
h=${size#*x}
[ "$w" -ge 200 ] && [ "$h" -ge 150 ] || fail "the Preview window is only $size"

# A second start with an add-on: handed to the running copy, whose install window opens.
status=0
"$work/kitvane" "$work/new.pak" >"$work/second.out" 2>"$work/second.err" || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status: $(cat "$work/second.err")"
[ -s "$work/second.err" ] && fail "the second start printed: $(cat "$work/second.err")"
kill -0 "$pid" 2>/dev/null || fail "the first copy ended"
install=$(wait_for_line $'^Install An Addon\texposed\t')
echo "handed over: $install"

ask "close Install An Addon" >/dev/null
ask "close Kitvane - Maps" >/dev/null
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program still runs after its main window was closed"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/first.err")"
[ -s "$work/first.err" ] && fail "the program printed on standard error: $(cat "$work/first.err")"

# The Preview window's size is kept, and no position: the compositor never gave one.
grep -q '^size=' "$work/kitvane-windows.ini" || fail "the Preview window's size was not kept: $(cat "$work/kitvane-windows.ini" 2>/dev/null)"
grep -q '^geometry=' "$work/kitvane-windows.ini" && fail "a position was kept for the Preview window: $(cat "$work/kitvane-windows.ini")"
echo "wayland run: ok"
