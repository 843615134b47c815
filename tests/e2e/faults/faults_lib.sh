# shellcheck shell=bash
# shellcheck disable=SC2034  # the places are used by faults.sh
# Shared steps of the fault scenarios: a private X server (with openbox, which
# turns Alt+F4 into the system's close request), the real binary in a prepared
# directory, its message boxes found by their window type, clicks at the full
# layout's places on a 1024 x 768 screen, and screenshots read back with
# ImageMagick.
set -euo pipefail
# shellcheck source=../lib/x11.sh
CLICK_PAUSE=0.5
source "$(dirname "${BASH_SOURCE[0]}")/../lib/x11.sh"
# shellcheck source=../lib/layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/layout.sh"

GAME_BIN=$(realpath "${GAME_BIN:?path of the rurmistrz binary}")
SCENARIO=${SCENARIO:-faults}
# Screenshots: the build tree's, as ctest sets it; a scratch directory when
# run by hand.
ARTIFACTS=${ARTIFACTS:-${TMPDIR:-/tmp}/rurmistrz-e2e}
mkdir -p "$ARTIFACTS"

GAME_PID=""
WORK=$(mktemp -d)

# The full layout on 1024 x 768: the panel centred, at (82, 69).
PANEL_X=$(panel_x_on 1024) PANEL_Y=$(panel_y_on 768)
readonly PANEL_X PANEL_Y
readonly NEW_GAME=($(PX=$PANEL_X PY=$PANEL_Y centre NEW_GAME))
readonly STATISTICS=($(PX=$PANEL_X PY=$PANEL_Y centre STATISTICS))
readonly CLOSE_LABEL=($(PX=$PANEL_X PY=$PANEL_Y centre CLOSE))
readonly BOARD_X=$((PANEL_X + L_BOARD_LEFT)) BOARD_Y=$((PANEL_Y + L_BOARD_TOP))
# The statistics dialog: its close label and nickname box.
readonly DIALOG_X=$((PANEL_X + L_DIALOG_LEFT)) DIALOG_Y=$((PANEL_Y + L_DIALOG_TOP))
readonly DIALOG_CLOSE=($(middle STATS_CLOSE $DIALOG_X $DIALOG_Y))
readonly NAME_BOX=($(middle STATS_NAME_BOX $((DIALOG_X + L_STATS_NAME_PANEL_LEFT)) $((DIALOG_Y + L_STATS_NAME_PANEL_TOP))))

fail() {
  echo "FAIL [$SCENARIO]: $*" >&2
  shot failure >/dev/null 2>&1 || true
  exit 1
}

note() { echo "[$SCENARIO] $*"; }

faults_cleanup() {
  stop_pid "$GAME_PID"
  rm -rf "$WORK"
}
at_exit faults_cleanup

start_x() { x11_start 1024 768 wm; }

# Starts the game in a directory; returns once one of its windows is shown
# (the main window, or a message box the start-up raised before it).
start_game() {
  local dir=$1
  (cd "$dir" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$GAME_BIN" \
    >>"$WORK/game.log" 2>&1) &
  GAME_PID=$!
  wait_for 20 game_windows || fail "no window of the game appeared"
  sleep 1
}

game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

game_windows() {
  local w
  w=$(xdotool search --onlyvisible --class Rurmistrz 2>/dev/null) || return 1
  [ -n "$w" ] && echo "$w"
}

window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed 's/.*= //'; }

# The message boxes are the only dialog-type windows: the game's own windows
# are borderless normal ones.
message_boxes() {
  local w
  for w in $(game_windows); do
    case $(window_type "$w") in _NET_WM_WINDOW_TYPE_DIALOG*) echo "$w" ;; esac
  done
}

# Waits for a message box, saves a picture of it for the record and closes it
# with its default button. Fails when none comes.
expect_message_box() {
  local what=$1 box
  wait_for "${2:-10}" has_message_box || fail "no message box for $what"
  box=$(message_boxes | head -1)
  sleep 0.5
  shot "box-$what" >/dev/null
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  xdotool key Return
  wait_for 5 window_gone "$box" || fail "the message box for $what did not close"
  note "message box for $what shown and closed"
}

has_message_box() { [ -n "$(message_boxes)" ]; }
window_gone() { ! game_windows | grep -qx "$1"; }
game_ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }

expect_no_message_box() {
  sleep "${1:-2}"
  [ -z "$(message_boxes)" ] || { shot unexpected-box >/dev/null; fail "an unexpected message box"; }
}

main_window() {
  local w
  for w in $(game_windows); do
    [ "$(xwininfo -id "$w" | awk '/Width:/ { print $2 }')" = 1024 ] && { echo "$w"; return 0; }
  done
  return 1
}

# The statistics dialog is shown, inside the main window; prints the window of
# the game in GAME_PID, whose keys go to the dialog while it is shown.
stats_dialog() {
  stats_dialog_at "$DIALOG_X" "$DIALOG_Y" && xdotool search --onlyvisible --pid "$GAME_PID" | head -1
}

expect_main_window() { wait_for 10 main_window || fail "the main window is not shown"; }

shot() {
  SHOT_N=$(($(cat "$WORK/shots" 2>/dev/null || echo 0) + 1))
  echo "$SHOT_N" >"$WORK/shots"
  local file
  file="$ARTIFACTS/${SCENARIO}_$(printf %02d $SHOT_N)_$1.png"
  screenshot "$file" || fail "screenshot failed"
  echo "$file"
}

# Pixels that differ between two screenshots in a region (w h x y).
region_diff() { crop_diff "$1" "$2" "$3" "$4" "$5" "$6" "$5" "$6" 3%; }

# The cells whose picture changed between two screenshots, as "column row".
changed_cells() {
  convert "$1" "$2" -compose difference -composite \
    -crop "$((13 * L_PITCH))x$((11 * L_PITCH))+$((BOARD_X + L_PRESS_OFFSET))+$((BOARD_Y + L_PRESS_OFFSET))" \
    +repage -colorspace gray -scale '13x11!' -depth 8 txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9.]*\).*/\1 \2 \3/p' |
    awk '$3 > 8 { print $1 + 1, $2 + 1 }'
}

click_cell() {
  click $((BOARD_X + L_PRESS_OFFSET + ($1 - 1) * L_PITCH + L_PITCH / 2)) \
    $((BOARD_Y + L_PRESS_OFFSET + ($2 - 1) * L_PITCH + L_PITCH / 2)) "${3:-0.3}"
}

# Starts a game and lets its first level spill: the source is one of the two
# cells the new game drew, and a click on it starts the water a second later,
# which spills at once (the first level has no pieces, and source and outlet
# are never neighbours). Where the two cells cannot be told from the picture,
# the countdown runs out instead.
spill_first_level() {
  local before after cells
  before=$(shot before-new-game)
  click "${NEW_GAME[@]}" 1
  after=$(shot new-game)
  cells=$(changed_cells "$before" "$after")
  if [ "$(echo "$cells" | grep -c .)" = 2 ]; then
    while read -r c r; do click_cell "$c" "$r"; done <<<"$cells"
  else
    note "source not found in the picture: waiting for the countdown"
  fi
  wait_for 90 stats_dialog || fail "no game-over dialog after the spill"
  sleep 1
}

# Ten records of 20 bytes: name length, 14 name bytes, alignment, score (LE).
players_file() {  # file score...
  local file=$1 i=0 score
  shift
  : >"$file"
  for score in "$@"; do
    i=$((i + 1))
    local name="Gracz$i"
    printf "\\x$(printf %02x ${#name})%s" "$name" >>"$file"
    head -c $((14 - ${#name} + 1)) /dev/zero >>"$file"
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((score & 255)) $((score >> 8 & 255)) \
      $((score >> 16 & 255)) $((score >> 24 & 255)))" >>"$file"
  done
}

same_bytes() { cmp -s "$1" "$2"; }

no_leftovers() {
  local left
  left=$(find "$1" -name '*.tmp' 2>/dev/null)
  [ -z "$left" ] || fail "half-written files left: $left"
}

end_by_close_label() {
  click "${CLOSE_LABEL[@]}"
  wait_for 10 game_ended || fail "the game did not end by its close label"
  GAME_PID=""
}

# After a close request (and the message box it may have shown): the game
# ends within 5 s.
expect_close_ends_game() {
  wait_for 5 game_ended || fail "the close request did not end the game"
  GAME_PID=""
}

# Alt+F4: openbox sends the close request to the active window.
close_request() {
  local main
  main=$(main_window) || fail "no main window to close"
  xdotool windowactivate --sync "$main"
  xdotool key alt+F4
  sleep 1
}
