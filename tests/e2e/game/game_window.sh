#!/usr/bin/env bash
# The one window under openbox: while the top ten or the help is up the game
# is still one top-level window; a resize from outside, as a tiling window
# manager does, lays the window out anew with the zoom its new size takes
# (each size's picture equals the unzoomed one of a screen that size, an open
# dialog included, and the controls are clicked at their new places); F11
# covers the whole screen and gives the window back as it was.
GAME_TEST=window
source "$(dirname "$0")/game_lib.sh"

SETTLE=20 # seconds a new size or a click may take to show
# Screen pixels of game pixel (x, y) of the window: its last one.
at() {
  local x y w h
  read -r x y w h <<<"$(window_geometry "$GAME_WID")"
  echo $((x + ZOOM * $1 + ZOOM - 1)) $((y + ZOOM * $2 + ZOOM - 1))
}
tap() {
  xdotool mousemove --sync $(at "$1" "$2") click 1
  park
}
# Away from every hint and button, so no tool tip joins a screenshot.
park() { xdotool mousemove --sync $(at 2 2); }

# The window shows the picture REF (taken as STEP); fails with WHAT.
expect_window() {
  local n
  n=$(wait_zero "$SETTLE" window_diff "$1" "$2") || fail "$3: $n pixels differ from the ${FULL_W}x$FULL_H screen"
}

# The game's windows that a desktop shows: the viewable ones of its process
# and, with a window manager, the clients it lists for task bars.
expect_one_window() {
  local shown listed
  shown=$(xdotool search --onlyvisible --pid "$GAME_PID" | tr '\n' ' ')
  [ "$shown" = "$GAME_WID " ] || fail "$1: the game shows the windows $shown"
  listed=$(xprop -root -notype _NET_CLIENT_LIST | sed 's/^[^#]*# //; s/,//g')
  [ "$((listed))" = "$GAME_WID" ] || fail "$1: the window manager lists $listed"
}

resize() {
  xdotool windowsize "$GAME_WID" "$1" "$2"
  wait_for "$SETTLE" sh -c "xwininfo -id $GAME_WID | grep -q 'Width: $1\$'" ||
    fail "the window did not take the width $1"
}

# The unzoomed screens: 1280 x 720 (the full layout), its top ten and help
# checked as one window, and 800 x 600 (the compact layout).
ZOOM=1 FULL_W=1280 FULL_H=720
layout
game_start 1280 720 wm
park
REF_START=$(window_picture ref_start)
tap $(centre STATISTICS)
changed() { [ "$(window_diff "$REF_START" ref_opening)" -gt 1000 ]; }
wait_for "$SETTLE" changed || fail "the top ten did not open"
REF_STATS=$(window_picture ref_stats)
expect_picture "top ten" "$REF_STATS" $L_STATS_W 20 $DX $((DY + L_STATS_H - 20)) Statystyka.jpg 0 $((L_STATS_H - 20))
expect_one_window "top ten up"
tap $(middle STATS_CLOSE "$DX" "$DY")
tap $(centre HELP)
expect_picture "help" "$(window_picture ref_help)" $L_HELP_W $L_HELP_H $HX $HY OProgramie.jpg
expect_one_window "help up"
tap $(middle HELP_CLOSE "$HX" "$HY")
expect_window "$REF_START" ref_closed "the help did not close"
note "one top-level window while the top ten and while the help are up"
game_stop

FULL_W=800 FULL_H=600
layout
game_start 800 600 wm
park
REF_COMPACT=$(window_picture ref_compact)
game_stop

# 2560 x 1440 takes 2; the window made 1280 x 720 takes 1, 800 x 600 the
# compact layout at 1, and back at 2560 x 1440 it is as at the start.
ZOOM=2 FULL_W=1280 FULL_H=720
layout
game_start 2560 1440 wm
[ "$(window_geometry "$GAME_WID")" = "0 0 2560 1440" ] || fail "the window does not cover the screen"
park
expect_window "$REF_START" big_start "2560 x 1440 at 2"
tap $(centre STATISTICS)
expect_window "$REF_STATS" big_stats "the top ten at 2"

resize 1280 720
ZOOM=1
expect_window "$REF_STATS" small_stats "1280 x 720 with the top ten open"
tap $(middle STATS_CLOSE "$DX" "$DY")
expect_window "$REF_START" small_closed "the top ten closed at 1280 x 720"
tap $(centre STATISTICS)
expect_window "$REF_STATS" small_reopened "the top ten reopened at 1280 x 720"
tap $(middle STATS_CLOSE "$DX" "$DY")
expect_window "$REF_START" small_start "1280 x 720"
note "resized to 1280 x 720: zoom 1, the top ten opened and closed at its new place"

FULL_W=800 FULL_H=600
layout
resize 800 600
read -r wx wy _ <<<"$(window_geometry "$GAME_WID")"
expect_window "$REF_COMPACT" compact "800 x 600"
note "resized to 800 x 600: the compact layout"

# F11 from the 800 x 600 window: the whole screen at 2, then the window back.
fullscreen() { xprop -id "$GAME_WID" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
xdotool windowactivate --sync "$GAME_WID" 2>/dev/null || xdotool windowfocus --sync "$GAME_WID"
xdotool key F11
wait_for "$SETTLE" fullscreen || fail "F11: _NET_WM_STATE has no _NET_WM_STATE_FULLSCREEN"
wait_for "$SETTLE" sh -c "xwininfo -id $GAME_WID | grep -q 'Width: 2560\$'" || fail "F11: the window does not widen"
[ "$(window_geometry "$GAME_WID")" = "0 0 2560 1440" ] || fail "F11: the window is at $(window_geometry "$GAME_WID")"
ZOOM=2 FULL_W=1280 FULL_H=720
layout
park
expect_window "$REF_START" fullscreen "fullscreen 2560 x 1440"
xdotool key F11
wait_for "$SETTLE" sh -c "! xprop -id $GAME_WID _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN" ||
  fail "F11 again: still fullscreen"
wait_for "$SETTLE" sh -c "xwininfo -id $GAME_WID | grep -q 'Width: 800\$'" || fail "F11 again: the width is not 800"
[ "$(window_geometry "$GAME_WID")" = "$wx $wy 800 600" ] ||
  fail "F11 again: the window is at $(window_geometry "$GAME_WID"), was $wx $wy 800 600"
ZOOM=1 FULL_W=800 FULL_H=600
layout
park
expect_window "$REF_COMPACT" unfullscreen "back from fullscreen"
note "F11: the whole screen at 2, and back to 800 x 600 at $wx, $wy"

ZOOM=2 FULL_W=1280 FULL_H=720
layout
resize 2560 1440
park
expect_window "$REF_START" big_again "back at 2560 x 1440"
tap $(centre STATISTICS)
expect_window "$REF_STATS" big_stats_again "the top ten back at 2560 x 1440"
note "passed"
