# Shared steps of the game's end-to-end tests: a private X server (and openbox
# where a window manager matters), the real binary in an empty directory, clicks
# with xdotool and screenshots read back with ImageMagick.
# Usage: source game_lib.sh; game_start WIDTH HEIGHT [wm]; ...; (cleanup on exit).

set -euo pipefail

GAME_BIN=${GAME_BIN:?path of the rurmistrz binary}
GAME_TEST=${GAME_TEST:-game}
ARTIFACTS=${ARTIFACTS:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/artifacts}
mkdir -p "$ARTIFACTS"

XVFB_PID=""
WM_PID=""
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
  local pid
  for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  [ -n "$GAME_DIR" ] && rm -rf "$GAME_DIR"
  return 0
}
trap game_cleanup EXIT

# Ends the game, its window manager and its screen, so another can start.
game_stop() {
  game_cleanup
  XVFB_PID="" WM_PID="" GAME_PID="" GAME_DIR="" GAME_WID=""
}

# On a loaded machine openbox now and then gives up on a server that has only
# just come up: give it three tries.
start_window_manager() {
  local try
  for try in 1 2 3; do
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' && return 0
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
  done
  return 1
}

# Polls a command until it succeeds or the seconds run out.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

game_start() {
  local width=$1 height=$2 wm=${3:-}
  local n
  # The server picks a free display itself: no race with tests running beside.
  local numberfile
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$numberfile" \
    >/dev/null 2>&1 &
  XVFB_PID=$!
  wait_for 10 grep -q '[0-9]' "$numberfile" || fail "Xvfb did not start"
  n=$(tr -d '[:space:]' <"$numberfile")
  rm -f "$numberfile"
  export DISPLAY=":$n"
  wait_for 10 xdpyinfo || fail "Xvfb on $DISPLAY did not answer"
  if [ "$wm" = wm ]; then
    start_window_manager || fail "openbox did not start"
  fi
  GAME_DIR=$(mktemp -d)
  # GAME_FILES: files the game finds in its directory; GAME_ARGS: its command line.
  [ -z "${GAME_FILES:-}" ] || cp $GAME_FILES "$GAME_DIR/"
  (cd "$GAME_DIR" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$GAME_BIN" \
    ${GAME_ARGS:-} >"$ARTIFACTS/${GAME_TEST}_game.log" 2>&1) &
  GAME_PID=$!
  wait_for 20 sh -c "xdotool search --onlyvisible --pid $GAME_PID" ||
    fail "the game's window did not appear"
  GAME_WID=$(xdotool search --onlyvisible --pid "$GAME_PID" | head -1)
  # Let the first paint reach the screen.
  sleep 1
}

game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

# Waits for the game to end by itself; fails if it does not.
wait_game_exit() {
  wait_for "${1:-10}" sh -c "! kill -0 $GAME_PID" || fail "the game did not end"
  GAME_PID=""
}

click() {
  xdotool mousemove --sync "$1" "$2" click 1
  sleep "${3:-0.4}"
}

# Saves a screenshot of the whole screen; prints its path.
shot() {
  local file="$ARTIFACTS/${GAME_TEST}_$1.png"
  import -window root "$file" || fail "screenshot failed"
  echo "$file"
}

# Number of pixels in a region (w h x y) that are yellow text.
yellow_pixels() {
  convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -depth 8 txt:- |
    sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
    awk '$1 > 200 && $2 > 200 && $3 < 90 { n++ } END { print n + 0 }'
}

# Number of pixels that differ between two screenshots in a region (w h x y).
region_diff() {
  local a b
  a=$(mktemp --suffix=.png)
  b=$(mktemp --suffix=.png)
  convert "$1" -crop "${3}x${4}+${5}+${6}" +repage "$a"
  convert "$2" -crop "${3}x${4}+${5}+${6}" +repage "$b"
  compare -metric AE -fuzz 5% "$a" "$b" null: 2>&1 || true
  rm -f "$a" "$b"
}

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
  local file=$1 w=$2 h=$3 x=$4 y=$5 picture=$6 px=${7:-0} py=${8:-0}
  local a b
  a=$(mktemp --suffix=.png)
  b=$(mktemp --suffix=.png)
  convert "$file" -crop "${w}x${h}+${x}+${y}" +repage "$a"
  convert "$ASSETS_DIR/$picture" -crop "${w}x${h}+${px}+${py}" +repage "$b"
  compare -metric AE -fuzz 6% "$a" "$b" null: 2>&1 || true
  rm -f "$a" "$b"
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
