#!/usr/bin/env bash
# The game on native Wayland, checked against the same steps on X11.
#   sway: the game (--seed 5, a top ten whose last score is below 0) is played
#   first under a plain Xvfb of 1024 x 768 with openbox, then on sway's output
#   of the same size; after each step the output must equal the X11 screen,
#   pixel for pixel (the countdown gauge blacked out, as it fills with time):
#   the start, the top ten, the top ten dragged, each help page, a new game, a
#   piece laid by a click, one laid by the arrows and Space, the pause, the game
#   over with its nickname box; sway's tree holds the one view throughout, and
#   the nickname typed is written. Then a second client beside the game: sway
#   tiles the two, and the game's half shows the compact panel from its
#   top-left corner, cut at the tile's edge, as the compact layout on an
#   800 x 600 X11 screen shows it; F11 makes it fullscreen over the output, in
#   the full layout, and back; the new-game label in the half starts the same
#   game as on X11; with the second client gone the game is the full layout
#   over the whole output again.
#   weston: the window, asked to be maximised on a floating desktop, shows the
#   panel centred in the area weston leaves it, equal to the X11 start screen's.
# Every wait is a poll: a reference screen is kept once two screenshots in a
# row agree; a Wayland screen is awaited until it equals its reference.
# Usage: wayland_game.sh sway PROBE | wayland_game.sh weston
ON_WAYLAND=${1:?usage: wayland_game.sh sway PROBE | weston}
PROBE=${2:-}
GAME_TEST=wayland_$ON_WAYLAND
source "$(dirname "$0")/../game/game_lib.sh"
# shellcheck source=../lib/wayland.sh
source "$(dirname "$0")/../lib/wayland.sh"

require_tools convert compare mogrify xdotool
export GAME_ARGS="--seed 5"
GAME_FILES=$(players_below_zero)
export GAME_FILES
APP_ID=org.example.rurmistrz
WIDTH=1024 HEIGHT=768
# How long one step may take to show on a loaded machine.
STEP_DEADLINE=30

ON=""          # x11, sway or weston: where the screenshots come from
IN_LEVEL=""    # set once a level runs: the gauge is masked
NAME_BOX=""    # set while the nickname box shows: its caret blinks, it is masked
LAST=""        # the last screen kept

full_layout() {
  LAYOUT_COMPACT="" PX=$(panel_x_on "$WIDTH") PY=$(panel_y_on "$HEIGHT") SHX=0 SHY=0
  DX=$((PX + L_DIALOG_LEFT)) DY=$((PY + L_DIALOG_TOP))
  HX=$(((WIDTH - L_HELP_W) / 2)) HY=$(((HEIGHT - L_HELP_H) / 2))
  BX=$((PX + L_BOARD_LEFT)) BY=$((PY + L_BOARD_TOP))
}

# The compact panel in a window HEIGHT high: from the left edge, centred
# vertically (and cut at the right edge of a window narrower than it).
compact_layout() {
  LAYOUT_COMPACT=1 PX=0 PY=$((($1 - L_COMPACT_H) / 2 + L_COMPACT_EXTRA_TOP))
  SHX=$L_COMPACT_SHIFT_X SHY=$L_COMPACT_SHIFT_Y
}

# A whole-screen screenshot from where the game runs.
grab() {
  case $ON in
    x11) screenshot "$1" ;;
    sway) sway_shot "$1" ;;
    weston) weston_shot "$1" ;;
  esac
}

# A copy of the screenshot with what differs between two sessions blacked out.
masked() {
  cp "$1" "$2"
  [ -z "$IN_LEVEL" ] || mask_gauge "$2"
  [ -z "$NAME_BOX" ] || mogrify -fill black -draw "rectangle $((DX + L_STATS_NAME_PANEL_LEFT + L_STATS_NAME_BOX_LEFT)),$((DY + L_STATS_NAME_PANEL_TOP + L_STATS_NAME_BOX_TOP)) $((DX + L_STATS_NAME_PANEL_LEFT + L_STATS_NAME_BOX_LEFT + L_STATS_NAME_BOX_W - 1)),$((DY + L_STATS_NAME_PANEL_TOP + L_STATS_NAME_BOX_TOP + L_STATS_NAME_BOX_H - 1))" "$2"
}

# Pixels that differ between two images of the same size.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

reference() { echo "$ARTIFACTS/${GAME_TEST}_x11_$1.png"; }
wayland_shot() { echo "$ARTIFACTS/${GAME_TEST}_$1.png"; }

# X11: the screen once it has changed from the last one kept and two
# screenshots in a row agree, kept as the step's reference.
settled() {
  local file=$1 probe="$X11_WORK/settle.png"
  grab "$probe" && masked "$probe" "$X11_WORK/settle_masked.png" || return 1
  { [ -n "$LAST" ] && [ "$(differing "$X11_WORK/settle_masked.png" "$LAST")" = 0 ]; } && return 1
  if [ -f "$X11_WORK/previous.png" ] && [ "$(differing "$X11_WORK/settle_masked.png" "$X11_WORK/previous.png")" = 0 ]; then
    cp "$probe" "$file"
    return 0
  fi
  mv "$X11_WORK/settle_masked.png" "$X11_WORK/previous.png"
  return 1
}

# Wayland: the output equals the step's reference.
matches() {
  local file=$1 ref=$2
  grab "$file" && masked "$file" "$X11_WORK/match.png" && masked "$ref" "$X11_WORK/match_ref.png" &&
    [ "$(differing "$X11_WORK/match.png" "$X11_WORK/match_ref.png")" = 0 ]
}

# step NAME COMMAND...: runs the command (a click, keys), then on X11 keeps the
# screen as NAME's reference, on Wayland waits for the output to equal it.
step() {
  local name=$1 file
  shift
  "$@"
  if [ "$ON" = x11 ]; then
    file=$(reference "$name")
    rm -f "$X11_WORK/previous.png"
    wait_for "$STEP_DEADLINE" settled "$file" || fail "$name: the X11 screen did not change and settle"
  else
    file=$(wayland_shot "$name")
    if ! wait_for "$STEP_DEADLINE" matches "$file" "$(reference "$name")"; then
      compare "$X11_WORK/match.png" "$X11_WORK/match_ref.png" "$(wayland_shot "${name}_diff")" 2>/dev/null || true
      fail "$name: $(differing "$X11_WORK/match.png" "$X11_WORK/match_ref.png") pixels differ from X11's ($file, $(reference "$name"))"
    fi
  fi
  masked "$file" "$X11_WORK/last.png"
  LAST="$X11_WORK/last.png"
  note "$name"
}

# Away from every hint and button, so no tool tip or highlight joins a screenshot.
park() { xdotool mousemove --sync 2 2; }
press() { xdotool mousemove --sync "$1" "$2" click 1 && park; }
keys() { xdotool key --delay 30 "$@"; }

# sway's tree holds the game's view once, at x, y, w, h, with fullscreen_mode FS.
game_view_is() {
  sway_tree | jq -e --arg id "$APP_ID" --argjson r "{\"x\":$1,\"y\":$2,\"width\":$3,\"height\":$4}" \
    --argjson fs "$5" '[.. | objects | select(.app_id == $id)] | length == 1 and .[0].rect == $r and .[0].fullscreen_mode == $fs' >/dev/null
}

# Only on sway: it holds one view, the game's over the whole output.
one_view() {
  [ "$ON" = sway ] || return 0
  sway_has_views 1 && game_view_is 0 0 "$WIDTH" "$HEIGHT" 0 || fail "$1: sway's views are not the game's one: $(sway_views)"
}

start_on() {
  game_cleanup
  ON=$1 IN_LEVEL="" NAME_BOX="" LAST=""
  case $ON in
    x11)
      game_start "$WIDTH" "$HEIGHT" wm
      xdotool windowactivate --sync "$GAME_WID" 2>/dev/null || xdotool windowfocus --sync "$GAME_WID"
      ;;
    *)
      launch_game -u DISPLAY XDG_SESSION_TYPE=wayland
      ;;
  esac
  # weston has no pointer to move.
  [ "$ON" = weston ] || park
}

# The game from its start to the nickname typed, the same on every platform.
play() {
  local x y
  full_layout
  step start true
  one_view "the start"

  step top_ten press $(centre STATISTICS)
  one_view "the top ten"
  # Dragged by the pointer's offset since the press: 35, 25 in five moves.
  x=$((DX + 12)) y=$((DY + 150))
  step top_ten_dragged drag "$x" "$y"
  dialog_at "$(reference top_ten)" "$DX" "$DY" "$(last_screen top_ten_dragged)" $((DX + 35)) $((DY + 25)) ||
    fail "the top ten is not at $((DX + 35)), $((DY + 25)) after the drag"
  step top_ten_closed press $(middle STATS_CLOSE $((DX + 35)) $((DY + 25)))

  step help_1 press $(centre HELP)
  one_view "help page 1"
  step help_2 press $(middle HELP_GAME "$HX" "$HY")
  step help_3 press $(middle HELP_AUTHOR "$HX" "$HY")
  one_view "help page 3"
  step help_closed press $(middle HELP_CLOSE "$HX" "$HY")

  IN_LEVEL=1
  step new_game press $(centre NEW_GAME)
  read -r x y <<<"$(place BOARD)"
  # Cell 3, 9, which holds nothing yet for this seed.
  step piece press $((x + L_PRESS_OFFSET + L_PITCH * 3 - 1)) $((y + L_PRESS_OFFSET + L_PITCH * 9 - 1))
  # From that cell the cursor goes two up, and Space lays the next piece there.
  step keys_piece keys Up Up space
  laid_by_keys
  step paused keys p
  [ "$(yellow_pixels "$(last_screen paused)" 120 40 $((BX + 230)) $((BY + 210)))" -gt 100 ] ||
    fail "P shows no pause panel over the board"
  step resumed keys p

  NAME_BOX=1
  step game_over press $(centre CLOSE)
  one_view "the game over"
  xdotool type --delay 50 Zuza
  keys Return
  wait_game_exit "$STEP_DEADLINE"
  grep -q Zuza "$GAME_DIR/Players.dat" || fail "the typed nickname is not in Players.dat ($ON)"
  note "nickname typed and written"
}

last_screen() { if [ "$ON" = x11 ]; then reference "$1"; else wayland_shot "$1"; fi; }

drag() {
  local x0=$1 y0=$2 i
  xdotool mousemove --sync "$x0" "$y0" mousedown 1
  for i in 1 2 3 4 5; do xdotool mousemove --sync $((x0 + 7 * i)) $((y0 + 5 * i)); done
  xdotool mouseup 1
  park
}

# The top ten of image A at (ax, ay) stands whole in image B at (bx, by).
dialog_at() {
  [ "$(crop_diff "$1" "$4" "$L_STATS_W" "$L_STATS_H" "$2" "$3" "$5" "$6" 0)" = 0 ]
}

# The keys laid a piece: the board changed in one cell's worth of pixels.
laid_by_keys() {
  local n
  n=$(crop_diff "$(last_screen piece)" "$(last_screen keys_piece)" "$L_BOARD_W" "$L_BOARD_H" "$BX" "$BY" "$BX" "$BY" 0)
  [ "$n" -gt 100 ] || fail "the arrows and Space laid no piece ($n pixels of the board changed)"
}

sway_run() {
  local probe_pid x y
  require_tools jq
  [ -x "$PROBE" ] || fail "no second client given (PROBE)"
  start_on x11
  play
  game_stop
  # The compact layout's references, on a screen where it is chosen.
  WIDTH=800 HEIGHT=600 start_on x11
  compact_layout 600
  step compact_start true
  IN_LEVEL=1
  step compact_new press $(centre NEW_GAME)
  game_stop

  sway_start 1024 768
  start_on sway
  wait_for 60 alone_over_output || fail "sway's views: $(sway_views), not the game over the output"
  play

  # A second client, tiled beside the game.
  start_on sway
  wait_for 60 alone_over_output || fail "sway's views: $(sway_views), not the game over the output"
  full_layout
  step start true
  QT_QPA_PLATFORM=wayland "$PROBE" >"$ARTIFACTS/${GAME_TEST}_probe.log" 2>&1 &
  probe_pid=$!
  at_exit "stop_pid $probe_pid"
  wait_for 60 two_tiles || fail "sway did not tile the two side by side: $(sway_views)"
  compact_layout 768
  half_shows compact_start half_start
  # F11 in the game's half: fullscreen over the output, the full layout
  # centred; F11 again: back to its half.
  press 10 $((HEIGHT - 10))
  keys F11
  wait_for 60 game_view_is 0 0 "$WIDTH" "$HEIGHT" 1 || fail "F11: sway's tree has no fullscreen game: $(sway_views)"
  full_layout
  step start true
  compact_layout 768
  keys F11
  wait_for 60 two_tiles || fail "F11 again: the game is not back in its half: $(sway_views)"
  half_shows compact_start half_start_again
  IN_LEVEL=1
  press $(centre NEW_GAME)
  half_shows compact_new half_new
  stop_pid "$probe_pid"
  wait_for 60 alone_over_output || fail "the game does not cover the output again: $(sway_views)"
  full_layout
  step new_game true
  sway_stop
}

alone_over_output() { sway_has_views 1 && game_view_is 0 0 "$WIDTH" "$HEIGHT" 0; }

# The game in the left half of the output, the probe in the right one.
two_tiles() {
  sway_has_views 2 && game_view_is 0 0 $((WIDTH / 2)) "$HEIGHT" 0 && sway_views | grep -q "^wayland_probe	"
}

# The game's half shows the X11 compact screen's panel, as much of it as the
# half holds, from the half's left edge.
half_matches() {
  local ref=$1 file=$2 x11_py half_py
  compact_layout 600
  x11_py=$PY
  masked "$(reference "$ref")" "$X11_WORK/half_ref.png"
  compact_layout "$HEIGHT"
  half_py=$PY
  grab "$file" && masked "$file" "$X11_WORK/half.png" &&
    [ "$(crop_diff "$X11_WORK/half.png" "$X11_WORK/half_ref.png" $((WIDTH / 2)) "$L_COMPACT_H" 0 "$half_py" 0 "$x11_py" 0)" = 0 ]
}
half_shows() {
  local file
  file=$(wayland_shot "$2")
  wait_for "$STEP_DEADLINE" half_matches "$1" "$file" ||
    fail "$2: the game's half is not the compact panel's left part ($file, $(reference "$1"))"
  note "$2"
}

weston_run() {
  start_on x11
  full_layout
  step start true
  game_stop
  weston_start 1280 800
  start_on weston
  local file
  file=$(wayland_shot maximised)
  wait_for 60 maximised_and_centred "$file" "$(reference start)" ||
    fail "weston's screen ($file) shows no maximised window with the panel centred: $WESTON_FINDING"
  note "$WESTON_FINDING"
}

# On weston's screen SHOT: the window's top row, the first where the backdrop
# starts as it does at the X11 window's corner (below weston's own panel); the
# backdrop reaches the screen's bottom-right corner in the same tiling; the
# X11 start screen's panel stands centred in between.
WESTON_FINDING=""
WESTON_W=1280 WESTON_H=800
maximised_and_centred() {
  local shot=$1 ref=$2 top="" y px py
  grab "$shot" || return 1
  for y in $(seq 0 64); do
    [ "$(crop_diff "$shot" "$ref" 200 8 0 "$y" 0 0 0)" = 0 ] && top=$y && break
  done
  WESTON_FINDING="no row shows the backdrop's top"
  [ -n "$top" ] || return 1
  # The backdrop's 100-pixel tiles: the corner's tile as the X11 screen has it
  # below and right of its panel.
  WESTON_FINDING="the window starts at row $top but does not reach the bottom-right corner"
  [ "$(crop_diff "$shot" "$ref" 100 30 $((WESTON_W - 100)) $((WESTON_H - 30)) \
    $((800 + (WESTON_W - 100) % 100)) $((700 + (WESTON_H - 30 - top) % 100)) 0)" = 0 ] || return 1
  px=$(((WESTON_W - L_FULL_W) / 2)) py=$((top + (WESTON_H - top - L_FULL_H) / 2))
  WIDTH=1024 HEIGHT=768 full_layout
  WESTON_FINDING="the window covers rows $top to $WESTON_H, but the panel is not at $px, $py"
  [ "$(crop_diff "$shot" "$ref" "$L_FULL_W" "$L_FULL_H" "$px" "$py" "$PX" "$PY" 0)" = 0 ] || return 1
  WESTON_FINDING="maximised below weston's $top-row panel, no decoration; the panel at $px, $py equals X11's"
}

case $ON_WAYLAND in
  sway) sway_run ;;
  weston) weston_run ;;
  *) fail "unknown compositor $ON_WAYLAND" ;;
esac
note "passed"
