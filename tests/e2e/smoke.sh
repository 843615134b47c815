#!/usr/bin/env bash
# End-to-end smoke test of the platform layer: the smoke program on the xcb
# platform under a private Xvfb. Checks that the borderless window sits where it
# was placed, that its picture's pixels are on the screen where they belong, and
# that a real click (xdotool) on the label reaches its handler, which ends the
# program through the normal shut-down.
# Usage: smoke.sh SMOKE_APP
set -euo pipefail

app=${1:?usage: smoke.sh SMOKE_APP}
work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
  local pid
  for pid in "$app_pid" "$xvfb_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "SMOKE FAIL: $*" >&2
  echo "--- program log:" >&2
  cat "$work/log" >&2 2>/dev/null || true
  echo "--- program errors:" >&2
  cat "$work/stderr" >&2 2>/dev/null || true
  exit 1
}

# Polls a command until it succeeds or the seconds run out.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

pixel() { convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:; }

screen_shows() {
  import -window root "$work/shot.png" &&
    [ "$(pixel 115 95)" = "srgb(200,30,40)" ] &&
    [ "$(pixel 185 145)" = "srgb(20,180,60)" ]
}

for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh --tests)"
done

# Xvfb picks a free display itself and writes its number to the descriptor.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 15 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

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
