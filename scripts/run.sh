#!/usr/bin/env bash
# Builds Kitvane and starts it. Without a display it runs the program under Xvfb, saves a
# screenshot of its window to build/screenshot.png and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
scripts/build.sh

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/kitvane
fi

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
build/kitvane &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Kitvane' | head -n 1)
sleep 1
import -window "$window" build/screenshot.png
echo "No display here: Kitvane ran under Xvfb; a screenshot of its window is at $(pwd)/build/screenshot.png"
