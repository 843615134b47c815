#!/usr/bin/env bash
# The whole-number zoom on large screens with a window manager. The same game
# (the same --seed) is played on the screen of the zoomed size in game pixels
# and on the large screen; the large screen, sampled every k-th pixel, must
# equal the small one pixel for pixel, and every k x k block must be one colour:
# the start, the top ten, each help page, a new game and a laid piece; the
# window's icon property is the same too. On the large screens every click
# lands on the last screen pixel of its game pixel, the top ten is dragged by
# screen pixels that are no multiple of k, and a nickname is typed. Last,
# --scale overrides the choice (the desktop's own scale: game_screens.sh).
GAME_TEST=zoom
source "$(dirname "$0")/game_lib.sh"

SEED=5
ZOOM=1
FULL_W=0 FULL_H=0 # the screen in game pixels
PLAYERS=$(players_below_zero)
export GAME_FILES="$PLAYERS"

# Screen pixels of game pixel (x, y): its last one, which only rounding down
# takes back to that game pixel.
sx() { echo $((ZOOM * $1 + ZOOM - 1)); }
tap() { xdotool mousemove --sync "$(sx "$1")" "$(sx "$2")" click 1; sleep 0.5; park; }
# Away from every hint and button, so no tool tip joins a screenshot.
park() { xdotool mousemove --sync "$(sx 2)" "$(sx 2)"; sleep 0.2; }

# One session: W H TAG. Screenshots go to $ARTIFACTS/zoom_TAG_<step>.png.
session() {
  local w=$1 h=$2 tag=$3 x y
  GAME_ARGS="--seed $SEED" game_start "$w" "$h" wm
  # The window's icon as a desktop reads it: the same pictures at every zoom.
  declare -g "icon_$tag=$(xprop -id "$GAME_WID" -notype _NET_WM_ICON | md5sum)"
  park
  shot "${tag}_start" >/dev/null
  read -r x y <<<"$(centre STATISTICS)"
  tap "$x" "$y"
  shot "${tag}_stats" >/dev/null
  if [ "$ZOOM" -gt 1 ]; then
    drag_dialog
  else
    read -r x y <<<"$(middle STATS_CLOSE "$DX" "$DY")"
    tap "$x" "$y"
  fi
  read -r x y <<<"$(centre HELP)"
  tap "$x" "$y"
  shot "${tag}_help1" >/dev/null
  read -r x y <<<"$(middle HELP_GAME "$HX" "$HY")"
  tap "$x" "$y"
  shot "${tag}_help2" >/dev/null
  read -r x y <<<"$(middle HELP_AUTHOR "$HX" "$HY")"
  tap "$x" "$y"
  shot "${tag}_help3" >/dev/null
  read -r x y <<<"$(middle HELP_CLOSE "$HX" "$HY")"
  tap "$x" "$y"
  read -r x y <<<"$(centre NEW_GAME)"
  tap "$x" "$y"
  shot "${tag}_new" >/dev/null
  read -r x y <<<"$(place BOARD)"
  # Cell 3, 9: its last pixel row and column, which are still the cell's.
  tap $((x + L_PRESS_OFFSET + L_PITCH * 3 - 1)) $((y + L_PRESS_OFFSET + L_PITCH * 9 - 1))
  shot "${tag}_piece" >/dev/null
  if [ "$ZOOM" -gt 1 ]; then nickname; fi
}

# The top ten dragged by screen pixels that are no multiple of the zoom: the
# dialog moves by the whole game pixels the pointer crossed since the press,
# and stands there whole, its picture as before.
drag_dialog() {
  local x0 y0 left top s x y
  x0=$(sx $((DX + 12))) y0=$(sx $((DY + 150)))
  xdotool mousemove --sync "$x0" "$y0" mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove --sync $((x0 + 7 * step)) $((y0 + 5 * step))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
  left=$((DX + (x0 + 35) / ZOOM - x0 / ZOOM)) top=$((DY + (y0 + 25) / ZOOM - y0 / ZOOM))
  s=$(shot dragged)
  sample_blocks "$s" "$ARTIFACTS/zoom_dragged_sampled.png" "$FULL_W" "$FULL_H" ||
    fail "the dragged dialog is not whole blocks"
  convert "$ARTIFACTS/zoom_dragged_sampled.png" -crop "${L_STATS_W}x$L_STATS_H+$left+$top" +repage \
    "$ARTIFACTS/zoom_dragged_dialog.png"
  convert "$ARTIFACTS/zoom_big_stats.png" -sample "${FULL_W}x$FULL_H" \
    -crop "${L_STATS_W}x$L_STATS_H+$DX+$DY" +repage "$ARTIFACTS/zoom_stats_dialog.png"
  [ "$(compare -metric AE "$ARTIFACTS/zoom_stats_dialog.png" "$ARTIFACTS/zoom_dragged_dialog.png" null: 2>&1 || true)" = 0 ] ||
    fail "the dialog does not stand at $left, $top after the drag"
  note "dragged to $left, $top"
  read -r x y <<<"$(middle STATS_CLOSE "$left" "$top")"
  tap "$x" "$y"
}

# The close label in a level opens the game over with the nickname box; the
# name typed is written, and the game ends.
nickname() {
  local x y s ex ey
  read -r x y <<<"$(centre CLOSE)"
  tap "$x" "$y"
  xdotool type --delay 50 Zuza
  sleep 0.3
  s=$(shot "nickname_k$ZOOM")
  # The text is drawn at the zoom's size, not magnified: finer than the blocks.
  ex=$((ZOOM * (DX + L_STATS_NAME_PANEL_LEFT + L_STATS_NAME_BOX_LEFT)))
  ey=$((ZOOM * (DY + L_STATS_NAME_PANEL_TOP + L_STATS_NAME_BOX_TOP)))
  convert "$s" -crop "$((L_STATS_NAME_BOX_W * ZOOM))x$((L_STATS_NAME_BOX_H * ZOOM))+$ex+$ey" +repage "$ARTIFACTS/zoom_edit.png"
  [ "$(blocky_diff "$ARTIFACTS/zoom_edit.png" $L_STATS_NAME_BOX_W $L_STATS_NAME_BOX_H)" -gt 20 ] ||
    fail "the nickname is magnified, not drawn at the zoomed size"
  xdotool key Return
  wait_game_exit 10
  grep -q Zuza "$GAME_DIR/Players.dat" || fail "the typed nickname is not in Players.dat"
  note "nickname typed and written"
}

compare_with_small() {
  local step big small sampled n
  for step in start stats help1 help2 help3 new piece; do
    big="$ARTIFACTS/zoom_big_$step.png"
    small="$ARTIFACTS/zoom_small_$step.png"
    sampled="$ARTIFACTS/zoom_sampled_$step.png"
    sample_blocks "$big" "$sampled" "$FULL_W" "$FULL_H" || fail "$step at $ZOOM: not whole blocks"
    case $step in new | piece) mask_gauge "$sampled" && mask_gauge "$small" ;; esac
    n=$(compare -metric AE "$small" "$sampled" null: 2>&1 || true)
    [ "$n" = 0 ] || fail "$step at $ZOOM: $n pixels differ from the unzoomed screen"
  done
  [ "$icon_big" = "$icon_small" ] || fail "the window's icon at $ZOOM is not the unzoomed one"
  note "${BIG_W}x$BIG_H at $ZOOM equals ${FULL_W}x$FULL_H, pixel for pixel, and so does the icon"
}

small_size=""
for case in "800 600 1600 1200 2" "1280 720 2560 1440 2" "1280 720 3840 2160 3"; do
  read -r FULL_W FULL_H BIG_W BIG_H k <<<"$case"
  layout
  if [ "$small_size" != "${FULL_W}x$FULL_H" ]; then
    ZOOM=1
    session "$FULL_W" "$FULL_H" small
    game_stop
    small_size=${FULL_W}x$FULL_H
  fi
  ZOOM=$k
  session "$BIG_W" "$BIG_H" big
  game_stop
  compare_with_small
done

# The full layout on 1920 x 1080 game pixels, each a 2 x 2 block, on the
# 3840 x 2160 screen that would take 3 by itself.
expect_zoom_2() {
  local what=$1 s
  s=$(shot "$2")
  sample_blocks "$s" "$ARTIFACTS/zoom_$2_sampled.png" 1920 1080 || fail "$what: not whole blocks"
  s="$ARTIFACTS/zoom_$2_sampled.png"
  expect_picture "$what: title bar" "$s" 500 30 $PX $PY TloRurmistrz.jpg
  expect_picture "$what: empty board" "$s" $L_BOARD_W $L_BOARD_H $((PX + L_BOARD_LEFT)) $((PY + L_BOARD_TOP)) \
    Plansza.jpg
}
ZOOM=2 FULL_W=1920 FULL_H=1080
layout
GAME_ARGS="--scale 2" game_start 3840 2160 wm
expect_zoom_2 "--scale 2" scale_2
game_stop

note "passed"
