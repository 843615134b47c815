#!/usr/bin/env bash
# End-to-end smoke test of the platform layer: the smoke program on the xcb
# platform under a private Xvfb. Checks that the borderless window sits where it
# was placed, that its picture's pixels are on the screen where they belong, and
# that a real click (xdotool) on the label reaches its handler, which ends the
# program through the normal shut-down.
# Usage: smoke.sh SMOKE_APP
set -euo pipefail

app=${1:?usage: smoke.sh SMOKE_APP}
# shellcheck source=lib/x11.sh
source "$(dirname "$0")/lib/x11.sh"
work=$X11_WORK
app_pid=""
at_exit 'stop_pid "$app_pid"'

fail() { fail_showing SMOKE "$*" "program log" "$work/log" "program errors" "$work/stderr"; }

pixel() { convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:; }

screen_shows() {
  screenshot "$work/shot.png" &&
    [ "$(pixel 115 95)" = "srgb(200,30,40)" ] &&
    [ "$(pixel 185 145)" = "srgb(20,180,60)" ]
}

require_tools Xvfb xdotool xwininfo import convert
x11_start 640 480

QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$app" "$work/log" 2>"$work/stderr" &
app_pid=$!

wait_for 20 grep -qx shown "$work/log" || fail "the window's show event never came"
window=$(timeout 20 xdotool search --sync --onlyvisible --class Rurmistrz | head -n 1) ||
  fail "no visible window appeared"
geometry=$(xwininfo -id "$window")
left=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$geometry")
width=$(awk '/Width:/ {print $NF}' <<<"$geometry")
height=$(awk '/Height:/ {print $NF}' <<<"$geometry")
[ "$left,$top,$width,$height" = "100,80,200,120" ] ||
  fail "window at $left,$top size ${width}x$height, expected 100,80 size 200x120"

# The picture: its left half at screen (110..149, 90..149), its right half to x 189.
wait_for 10 screen_shows ||
  fail "picture not on the screen: $(pixel 115 95) at 115,95 and $(pixel 185 145) at 185,145"
outside=$(pixel 105 85)
[ "$outside" != "srgb(200,30,40)" ] || fail "the picture's colour outside the picture at 105,85"
[ "$(pixel 195 95)" != "srgb(20,180,60)" ] || fail "the picture reaches past its right edge"

# The label covers screen (220..259, 120..149).
xdotool mousemove 240 135 click 1
wait_for 10 grep -qx clicked "$work/log" || fail "the click did not reach the label"
for _ in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the click"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program exited with status $status"
[ "$(cat "$work/log")" = $'shown\nclicked\ndestroyed' ] || fail "unexpected log"
echo "smoke test passed on display $DISPLAY"
