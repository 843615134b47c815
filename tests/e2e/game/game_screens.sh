#!/usr/bin/env bash
# The desktop around the game, without a window manager: two monitors with the
# primary one on the right and a 40-pixel panel at the top, where the window
# covers the primary monitor's work area and the top ten opens beside the
# board, as on one monitor of that work area; then the zoom the screen's size
# takes whatever the desktop's scale (Xft.dpi): the panel, sampled down by the
# zoom, equals the unzoomed one, and every k x k block is one colour.
GAME_TEST=screens
source "$(dirname "$0")/game_lib.sh"

SETTLE=20 # seconds a click may take to show
PANEL=40  # the desktop's panel at the top of the screen
# The work area as a desktop with the panel announces it: x y width height.
work_area() { xprop -root -f _NET_WORKAREA 32cccc -set _NET_WORKAREA "$1,$PANEL,$2,$((768 - PANEL))"; }
one_monitor() { work_area 0 1024; }
two_monitors() {
  xrandr --setmonitor left 1024/271x768/203+0+0 none >/dev/null &&
    xrandr --setmonitor "*right" 1024/271x768/203+1024+0 screen >/dev/null &&
    work_area 0 2048 >/dev/null
}

# The desktop's scale of DPI dots an inch, as its settings announce it.
xrdb_dpi() { echo "Xft.dpi: $1" | xrdb -nocpp -merge && xprop -root RESOURCE_MANAGER | grep -q "Xft.dpi:[^0-9]*$1[^0-9]"; }

# Whether the top ten's title shows in the window at (X, Y); the screenshot
# is saved as TAG.
top_ten_shown() {
  [ "$(yellow_pixels "$(shot "$3")" 70 12 $(($1 + DX + L_STATS_RANKING_TITLE_X)) $(($2 + DY + L_STATS_RANKING_TITLE_Y)))" -gt 30 ]
}

# The top ten opened with a click on the window at (X, Y); prints the window's
# picture with it.
open_top_ten() {
  local x y
  read -r x y <<<"$(centre STATISTICS)"
  xdotool mousemove --sync $(($1 + x)) $(($2 + y)) click 1 mousemove --sync "$1" "$2"
  wait_for "$SETTLE" top_ten_shown "$1" "$2" "$3" || fail "$3: the top ten did not open"
  window_picture "$3"
}

ZOOM=1 FULL_W=1024 FULL_H=$((768 - PANEL))
layout
GAME_X_SETUP=one_monitor game_start 1024 768
[ "$(window_geometry "$GAME_WID")" = "0 $PANEL 1024 $FULL_H" ] ||
  fail "one monitor: the window is at $(window_geometry "$GAME_WID"), not on the work area"
ONE=$(open_top_ten 0 "$PANEL" one_monitor)
expect_picture "top ten beside the board" "$ONE" $L_STATS_W 20 $DX $((DY + L_STATS_H - 20)) Statystyka.jpg 0 $((L_STATS_H - 20))
game_stop

GAME_X_SETUP=two_monitors game_start 2048 768
[ "$(window_geometry "$GAME_WID")" = "1024 $PANEL 1024 $FULL_H" ] ||
  fail "two monitors: the window is at $(window_geometry "$GAME_WID"), not on the primary monitor's work area"
TWO=$(open_top_ten 1024 "$PANEL" two_monitors)
n=$(crop_diff "$ONE" "$TWO" $L_STATS_W $L_STATS_H $DX $DY $DX $DY 0)
[ "$n" = 0 ] || fail "two monitors: the top ten differs from one monitor's ($n pixels)"
n=$(compare -metric AE "$ONE" "$TWO" null: 2>&1 || true)
[ "$n" = 0 ] || fail "two monitors: the window differs from one monitor's ($n pixels)"
note "two monitors: the window on the right one's work area, the top ten beside the board"
game_stop

# The zoom table: the screen's size decides, Xft.dpi does not.
FULL_W=1024 FULL_H=768
layout
game_start 1024 768 wm
REF=$(shot reference)
convert "$REF" -crop "${PW}x$PH+$PX+$PY" +repage "$ARTIFACTS/screens_reference_panel.png"
game_stop
for dpi in 96 144 192; do
  for case in "1920 1080 1" "2560 1440 2" "3840 2160 3"; do
    read -r w h ZOOM <<<"$case"
    FULL_W=$((w / ZOOM)) FULL_H=$((h / ZOOM))
    layout
    GAME_X_SETUP="xrdb_dpi $dpi" game_start "$w" "$h" wm
    s=$(shot "${w}_dpi_$dpi")
    sample_blocks "$s" "$ARTIFACTS/screens_sampled.png" "$FULL_W" "$FULL_H" ||
      fail "${w}x$h at Xft.dpi $dpi: not whole $ZOOM x $ZOOM blocks"
    n=$(crop_diff "$ARTIFACTS/screens_sampled.png" "$ARTIFACTS/screens_reference_panel.png" "$PW" "$PH" "$PX" "$PY" 0 0 0)
    [ "$n" = 0 ] || fail "${w}x$h at Xft.dpi $dpi: the panel at zoom $ZOOM differs from the unzoomed one ($n pixels)"
    note "${w}x$h at Xft.dpi $dpi: zoom $ZOOM"
    game_stop
  done
done
note "passed"
