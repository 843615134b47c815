# Shared steps of the game's end-to-end tests: the real binary in an empty
# directory on a private X server (tests/e2e/lib/x11.sh), screenshots read back
# with ImageMagick.
# Usage: source game_lib.sh; game_start WIDTH HEIGHT [wm]; ...; (cleanup on exit).

set -euo pipefail
# shellcheck source=../lib/x11.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/x11.sh"
# shellcheck source=../lib/layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/layout.sh"

GAME_BIN=${GAME_BIN:?path of the rurmistrz binary}
GAME_TEST=${GAME_TEST:-game}
# Screenshots and logs: the build tree's, as ctest sets it; a scratch
# directory when run by hand.
ARTIFACTS=${ARTIFACTS:-${TMPDIR:-/tmp}/rurmistrz-e2e}
mkdir -p "$ARTIFACTS"

GAME_PID=""
GAME_DIR=""
GAME_WID=""

fail() {
  echo "FAIL [$GAME_TEST]: $*" >&2
  [ -n "$GAME_DIR" ] && ls -la "$GAME_DIR" >&2 || true
  exit 1
}

note() { echo "[$GAME_TEST] $*"; }

game_cleanup() {
  stop_pid "$GAME_PID"
  [ -n "$GAME_DIR" ] && rm -rf "$GAME_DIR"
  return 0
}
at_exit game_cleanup

# Ends the game, its window manager and its screen, so another can start.
game_stop() {
  game_cleanup
  x11_stop
  GAME_PID="" GAME_DIR="" GAME_WID=""
}

game_start() {
  start_display "$@"
  start_game
}

# A private X server of the given size, with openbox when the third word is wm.
start_display() {
  local width=$1 height=$2 wm=${3:-}
  x11_start "$width" "$height" "$wm"
  # GAME_X_SETUP: a command run on the new display before the game starts.
  [ -z "${GAME_X_SETUP:-}" ] || $GAME_X_SETUP || fail "could not run $GAME_X_SETUP"
}

start_game() {
  launch_game
  GAME_WID=$(wait_window_of "$GAME_PID") || no_window
  # Let the first paint reach the screen.
  sleep 1
}

# The game in a new empty directory, in the background, its window not waited
# for. GAME_FILES: files the game finds in its directory; GAME_ARGS: its command
# line; GAME_ENV: its sound driver settings (SDL's dummy driver unless given);
# the arguments: env's, for the platform (as -u DISPLAY XDG_SESSION_TYPE=wayland).
launch_game() {
  GAME_DIR=$(mktemp -d)
  [ -z "${GAME_FILES:-}" ] || cp $GAME_FILES "$GAME_DIR/"
  # A crash leaves its core in the game's directory, for no_window to read.
  (cd "$GAME_DIR" && { ulimit -c unlimited 2>/dev/null || true; } && exec env -u QT_QPA_PLATFORM "$@" ${GAME_ENV:-SDL_AUDIODRIVER=dummy} "$GAME_BIN" \
    ${GAME_ARGS:-} >"$ARTIFACTS/${GAME_TEST}_game.log" 2>"$ARTIFACTS/${GAME_TEST}_game.err") &
  GAME_PID=$!
}

game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

# Fails for a window that never showed, with how the game ended if it did and
# what it printed.
no_window() {
  local status
  if process_alive "$GAME_PID"; then
    echo "the game is still running" >&2
  else
    wait "$GAME_PID" && status=0 || status=$?
    echo "the game ended with status $status$([ "$status" -gt 128 ] && echo " (signal $((status - 128)))")" >&2
  fi
  echo "--- what it printed:" >&2
  cat "$ARTIFACTS/${GAME_TEST}_game.log" "$ARTIFACTS/${GAME_TEST}_game.err" >&2 2>/dev/null || true
  local core
  for core in "$GAME_DIR"/core*; do
    [ -f "$core" ] && command -v gdb >/dev/null || continue
    echo "--- where it stopped ($core):" >&2
    gdb -batch -ex "thread apply all bt 30" "$GAME_BIN" "$core" 2>&1 | grep -v '^\[New LWP' >&2 || true
  done
  fail "the game's window did not appear"
}

# Waits for the game to end by itself; fails if it does not.
wait_game_exit() {
  wait_for "${1:-10}" sh -c "! kill -0 $GAME_PID" || fail "the game did not end"
  GAME_PID=""
}

# Saves a screenshot of the whole screen; prints its path.
shot() {
  local file="$ARTIFACTS/${GAME_TEST}_$1.png"
  screenshot "$file" || fail "screenshot failed"
  echo "$file"
}

# Number of pixels in a region (w h x y) that are yellow text.
yellow_pixels() {
  convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -depth 8 txt:- |
    sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
    awk '$1 > 200 && $2 > 200 && $3 < 90 { n++ } END { print n + 0 }'
}

# Number of pixels that differ between two screenshots in a region (w h x y).
region_diff() { crop_diff "$1" "$2" "$3" "$4" "$5" "$6" "$5" "$6" 5%; }

# Map state of a window: IsViewable, IsUnMapped or IsUnviewable.
map_state() { xwininfo -id "$1" | awk '/Map State/ { print $3 }'; }

expect_bytes() {
  local file=$1 expected_hex=$2
  [ -f "$file" ] || fail "$file is missing"
  local got
  got=$(od -An -tx1 -v "$file" | tr -d ' \n')
  [ "$got" = "$expected_hex" ] || fail "$file holds $got, expected $expected_hex"
}

ASSETS_DIR=${ASSETS_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/assets}

# Pixels of the screenshot's region (w h x y) that differ by more than a few
# per cent from the built-in picture's region at (px, py) of the same size.
differs_from_picture() {
  crop_diff "$1" "$ASSETS_DIR/$6" "$2" "$3" "$4" "$5" "${7:-0}" "${8:-0}" 6%
}

# Fails unless the region shows the picture, allowing a few stray pixels for
# ImageMagick's own JPEG decoding.
expect_picture() {
  local what=$1
  shift
  local n total
  n=$(differs_from_picture "$@")
  total=$(($2 * $3))
  [ "$n" -le $((total / 100)) ] || fail "$what: $n of $total pixels differ from $6"
  note "$what shows $6 ($n of $total pixels off)"
}

# The zoomed screens: ZOOM screen pixels a game pixel, FULL_W x FULL_H the
# window in game pixels, its corner at the screen's.
ZOOM=${ZOOM:-1}

# The places for a window of FULL_W x FULL_H game pixels that covers the work
# area: the layout (compact exactly at its width), the panel's corner PX, PY,
# its size PW x PH and picture shift SHX, SHY, the top ten's corner DX, DY and
# the help's HX, HY.
layout() {
  if [ "$FULL_W" = "$L_COMPACT_W" ]; then
    LAYOUT_COMPACT=1 PX=0 PY=$(((FULL_H - L_COMPACT_H) / 2 + L_COMPACT_EXTRA_TOP))
    SHX=$L_COMPACT_SHIFT_X SHY=$L_COMPACT_SHIFT_Y PW=$L_COMPACT_W PH=$L_COMPACT_H
  else
    LAYOUT_COMPACT="" PX=$(panel_x_on "$FULL_W") PY=$(panel_y_on "$FULL_H")
    SHX=0 SHY=0 PW=$L_FULL_W PH=$L_FULL_H
  fi
  DX=$((PX + L_DIALOG_LEFT)) DY=$((PY + L_DIALOG_TOP))
  HX=$(((FULL_W - L_HELP_W) / 2)) HY=$(((FULL_H - L_HELP_H) / 2))
}

# Pixels of an image of (w*k) x (h*k) that differ from its k x k blocks' samples.
blocky_diff() {
  local image=$1 w=$2 h=$3 up
  up=$(mktemp --suffix=.png)
  convert "$image" -sample "${w}x$h" -sample "$((w * ZOOM))x$((h * ZOOM))" "$up"
  compare -metric AE "$image" "$up" null: 2>&1 || true
  rm -f "$up"
}

# Samples a screenshot of whole k x k blocks down to w x h game pixels; fails
# when any screen pixel differs from its block's sample (a smoothed picture).
sample_blocks() {
  local big=$1 sampled=$2 w=$3 h=$4
  [ "$(convert "$big" \( +clone -sample "${w}x$h" -write "$sampled" \
    -sample "$((w * ZOOM))x$((h * ZOOM))" \) -compose difference -composite \
    -format '%[fx:maxima]' info:)" = 0 ]
}


# The window's place and size on the screen: x y width height.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

# A screenshot (saved as TAG) of the game's window alone, sampled down by ZOOM
# to game pixels; prints the picture's path, or fails when the window is not
# whole ZOOM x ZOOM blocks.
window_picture() {
  local x y w h s picture
  read -r x y w h <<<"$(window_geometry "$GAME_WID")"
  s=$(shot "$1")
  picture="$ARTIFACTS/${GAME_TEST}_$1_window.png"
  convert "$s" -crop "${w}x$h+$x+$y" +repage "$picture"
  sample_blocks "$picture" "$picture" $((w / ZOOM)) $((h / ZOOM)) || return 1
  echo "$picture"
}

# Pixels of the game's window, in game pixels, that differ from the picture
# REF; a message instead when it is no picture of whole blocks or of REF's size.
window_diff() {
  local picture
  picture=$(window_picture "$2") || { echo "not whole $ZOOM x $ZOOM blocks"; return 0; }
  compare -metric AE "$1" "$picture" null: 2>&1 || true
}

# Polls until the command prints 0 or the seconds run out; prints its last
# answer and fails then.
wait_zero() {
  local deadline=$((SECONDS + $1)) out
  shift
  while :; do
    out=$("$@")
    [ "$out" = 0 ] && echo 0 && return 0
    [ "$SECONDS" -lt "$deadline" ] || { echo "$out" && return 1; }
    sleep 0.3
  done
}

# A top ten whose last score is below 0, so that the close label in a level
# asks for a nickname at once; written to a new directory, its path printed.
# A record: name length, 15 name bytes, the score in 32 bits, lowest byte first.
byte() { printf "$(printf '\\x%02x' "$1")"; }
record() {
  local name=$1 score=$(($2 & 0xffffffff))
  byte "${#name}"
  printf '%s' "$name"
  head -c $((15 - ${#name})) /dev/zero
  byte $((score & 255)) && byte $((score >> 8 & 255))
  byte $((score >> 16 & 255)) && byte $((score >> 24 & 255))
}
players_below_zero() {
  local dir i
  dir=$(mktemp -d)
  for i in 1 2 3 4 5 6 7 8 9; do record "Gracz $i" $((1000 - 100 * i)); done >"$dir/Players.dat"
  record "Ostatni" -10 >>"$dir/Players.dat"
  echo "$dir/Players.dat"
}

# The countdown gauge fills with the time since the new game, which differs
# between two sessions: it is blacked out, with the panel at PX, PY and the
# layout's shift SHX, SHY.
mask_gauge() {
  mogrify -fill black -draw "rectangle $((PX + L_GAUGE_LEFT - SHX)),$((PY + L_GAUGE_TOP - SHY)) $((PX + L_GAUGE_RIGHT - 1 - SHX)),$((PY + L_GAUGE_BOTTOM - 1 - SHY))" "$1"
}
