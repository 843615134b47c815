#!/usr/bin/env bash
# The Wayland harness (tests/e2e/lib/wayland.sh) on a real Qt Wayland client,
# the probe program:
#   sway: the probe is the one view, tiled over the whole output, or floating
#   when its size is fixed; grim's screenshot shows its pixels where sway's
#   tree puts it, and the Xvfb's screen shows the same; xdotool's clicks land
#   at the same point in the probe, its keys reach it, Escape ends it.
#   weston: the probe, maximised, is on weston's screenshot.
# Usage: wayland_smoke.sh PROBE
set -euo pipefail

probe=${1:?usage: wayland_smoke.sh PROBE}
# shellcheck source=../lib/wayland.sh
source "$(dirname "$0")/../lib/wayland.sh"
ARTIFACTS=${ARTIFACTS:-${TMPDIR:-/tmp}/rurmistrz-e2e}
mkdir -p "$ARTIFACTS"
work=$WAYLAND_WORK
probe_pid=""
at_exit 'stop_pid "$probe_pid"'

WIDTH=640 HEIGHT=480
BACKGROUND="srgb(90,90,90)"
MARKER="srgb(220,20,30)"
# The probe's red square: 20 x 20 at (100, 60) in the window.
MARKER_X=100 MARKER_Y=60 MARKER_SIZE=20

fail() {
  tail -n 30 "$work/sway.log" "$work/weston.log" >"$work/compositor.tail" 2>/dev/null || true
  fail_showing "WAYLAND HARNESS" "$*" "probe output" "$work/probe.out" "probe errors" \
    "$work/probe.err" "compositor log (end)" "$work/compositor.tail"
}

note() { echo "[wayland] $*"; }

# In the sanitizer build the probe's exit status would carry what Qt's Wayland
# plugin and libwayland keep to the end of a process; the probe is no code of
# the game's, so its leaks are not looked for.
start_probe() {
  : >"$work/probe.out"
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 QT_QPA_PLATFORM=wayland \
    "$probe" "$@" >"$work/probe.out" 2>"$work/probe.err" &
  probe_pid=$!
}

probe_said() { grep -qx "$1" "$work/probe.out"; }

pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# Number of pixels of exactly the colour (as ImageMagick's txt: prints it).
pixels_of() { convert "$1" -depth 8 txt:- | grep -cF "$2" || true; }

# The output shows the red square at its place in the window, whose corner is
# at (left, top): the square's corners red, the pixels just outside them grey.
marker_on_output() {
  local shot=$1 x=$(($2 + MARKER_X)) y=$(($3 + MARKER_Y)) last=$((MARKER_SIZE - 1))
  sway_shot "$shot" &&
    [ "$(pixel "$shot" "$x" "$y")" = "$MARKER" ] &&
    [ "$(pixel "$shot" $((x + last)) $((y + last)))" = "$MARKER" ] &&
    [ "$(pixel "$shot" $((x - 1)) $((y - 1)))" = "$BACKGROUND" ] &&
    [ "$(pixel "$shot" $((x + MARKER_SIZE)) $((y + MARKER_SIZE)))" = "$BACKGROUND" ]
}

# The Xvfb's screen, where xdotool points, shows exactly what grim saw.
screen_matches_output() {
  screenshot "$work/screen.png" &&
    [ "$(crop_diff "$work/screen.png" "$1" "$WIDTH" "$HEIGHT" 0 0 0 0 0)" = 0 ]
}

# The probe's text so far, from its key lines.
typed() { sed -n 's/^key //p' "$work/probe.out" | tr -d '\n'; }
typed_is() { [ "$(typed)" = "$1" ]; }

# The one view is the probe's, focused, of the size given.
probe_view_sized() {
  sway_has_views 1 &&
    sway_views | awk -F '\t' -v w="$1" -v h="$2" \
      '$1 == "wayland_probe" && $5 == w && $6 == h && $7 == "true" { ok = 1 } END { exit !ok }'
}

# One probe on sway, started with MODE ("" or fixed), expected at W x H:
# sway's tree gives its place; the screenshots, clicks and keys must agree.
sway_case() {
  local mode=$1 w=$2 h=$3 name=wayland_sway${1:+_$1} left top x y
  start_probe ${mode:+"$mode"}
  wait_for 60 probe_said "platform wayland" || fail "the probe did not start on the wayland platform"
  wait_for 60 probe_view_sized "$w" "$h" || fail "sway's views: $(sway_views), not the probe's ${w}x$h"
  wait_for 30 probe_said "size $w $h" || fail "the probe was not given ${w}x$h"
  sway_tree >"$ARTIFACTS/${name}_tree.json"
  read -r left top < <(sway_views | cut -f 3,4)
  note "${mode:-tiled} probe at $left,$top"

  local shot="$ARTIFACTS/$name.png"
  wait_for 60 marker_on_output "$shot" "$left" "$top" ||
    fail "the probe's square is not at $((left + MARKER_X)),$((top + MARKER_Y)) on grim's screenshot ($shot)"
  wait_for 30 screen_matches_output "$shot" ||
    fail "the X screen differs from sway's output: $(crop_diff "$work/screen.png" "$shot" \
      "$WIDTH" "$HEIGHT" 0 0 0 0 0) pixels"

  # Clicks inside and at the window's extreme corners land at the same point.
  for point in "37 53" "$((w - 19)) $((h - 61))" "0 0" "$((w - 1)) $((h - 1))"; do
    read -r x y <<<"$point"
    xdotool mousemove --sync $((left + x)) $((top + y)) click 1
    wait_for 30 probe_said "press $x $y" ||
      fail "a click at $x,$y in the window reached it at: $(grep press "$work/probe.out" | tail -1)"
  done

  local text="rurmistrz"
  xdotool type "$text"
  wait_for 30 typed_is "$text" || fail "typed \"$text\", the probe got \"$(typed)\""

  xdotool key Escape
  wait_for 30 sh -c "! kill -0 $probe_pid" || fail "Escape did not end the probe"
  local status=0
  wait "$probe_pid" || status=$?
  probe_pid=""
  [ "$status" -eq 0 ] || fail "the probe exited with status $status"
  wait_for 30 sway_has_views 0 || fail "the probe's view stayed after it ended"
  note "${mode:-tiled} probe: screenshots, clicks and keys agree"
}

require_tools convert compare import

note "sway"
sway_start "$WIDTH" "$HEIGHT"
note "sway on $WAYLAND_DISPLAY, its window on X display $DISPLAY"
# A resizable window fills the output; one of a set size floats where sway puts it.
sway_case "" "$WIDTH" "$HEIGHT"
sway_case fixed 320 240
sway_stop
[ -z "${SWAYSOCK:-}" ] || fail "SWAYSOCK still set after sway_stop"

note "weston"
weston_start "$WIDTH" "$HEIGHT"
start_probe maximised
wait_for 60 probe_said "platform wayland" || fail "the probe did not start on weston"
shot="$ARTIFACTS/wayland_weston.png"
# Maximised: the probe's grey covers more than half of the screen (a window
# of the probe's own size would be a quarter); its square is whole.
weston_shows_probe() {
  weston_shot "$shot" &&
    [ "$(pixels_of "$shot" "$MARKER")" -eq $((MARKER_SIZE * MARKER_SIZE)) ] &&
    [ "$(pixels_of "$shot" "$BACKGROUND")" -gt $((WIDTH * HEIGHT / 2)) ]
}
wait_for 60 weston_shows_probe ||
  fail "weston's screenshot shows $(pixels_of "$shot" "$MARKER") square pixels and" \
    "$(pixels_of "$shot" "$BACKGROUND") grey ones ($shot)"
note "weston's screenshot shows the maximised probe"
echo "wayland harness test passed"
