# shellcheck shell=bash
# What the end-to-end scripts share: a private X server on a free display,
# openbox where a window manager matters, polling, clicks, screenshots of the
# whole screen, and stopping whatever was started when the script exits.
# Usage:
#   source tests/e2e/lib/x11.sh
#   x11_start 1024 768 wm        # or without "wm": no window manager
#   at_exit 'stop_pid "$GAME_PID"'
# A script may define its own fail() after sourcing this. Sourced twice (as
# through game_lib.sh and wayland.sh), it loads once.

[ -z "${X11_WORK:-}" ] || return 0

X11_WORK=$(mktemp -d)
XVFB_PID=""
WM_PID=""
X11_AT_EXIT=()
CLICK_PAUSE=${CLICK_PAUSE:-0.4}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Fails with TITLE and the message, then shows each LABEL FILE pair's file
# (as far as it is there): fail_showing TITLE MESSAGE [LABEL FILE]...
fail_showing() {
  local title=$1 message=$2
  shift 2
  echo "$title FAIL: $message" >&2
  while [ $# -ge 2 ]; do
    echo "--- $1:" >&2
    cat "$2" >&2 2>/dev/null || true
    shift 2
  done
  exit 1
}

# Runs the command (evaluated then) when the script exits, before the X server
# stops; the last one registered runs first.
at_exit() { X11_AT_EXIT+=("$*"); }

# Asks a process to end, then makes it.
stop_pid() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}

x11_cleanup() {
  local i
  for ((i = ${#X11_AT_EXIT[@]} - 1; i >= 0; i--)); do eval "${X11_AT_EXIT[i]}" || true; done
  stop_pid "$WM_PID"
  stop_pid "$XVFB_PID"
  rm -rf "$X11_WORK"
  return 0
}
trap x11_cleanup EXIT

# Polls a command until it succeeds or the seconds run out.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# Starts Xvfb at WIDTH x HEIGHT x 24 and exports DISPLAY; with "wm", openbox
# too. The server picks a free display itself (-displayfd): no race with tests
# starting servers beside this one. It never resets (-noreset), as a desktop's
# server does not: otherwise the check below, its only client, leaves and the
# server resets just as the game connects, which then finds no display.
x11_start() {
  local width=$1 height=$2 wm=${3:-}
  : >"$X11_WORK/display"
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -noreset -nolisten tcp 3>"$X11_WORK/display" \
    >"$X11_WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  wait_for 15 grep -q '[0-9]' "$X11_WORK/display" ||
    fail "Xvfb did not start: $(cat "$X11_WORK/xvfb.log")"
  DISPLAY=":$(tr -d '[:space:]' <"$X11_WORK/display")"
  export DISPLAY
  wait_for 10 xdpyinfo || fail "Xvfb on $DISPLAY does not answer"
  if [ "$wm" = wm ]; then
    start_window_manager || fail "openbox did not start"
  fi
}

# Stops the window manager and the X server, so that another can start.
x11_stop() {
  stop_pid "$WM_PID"
  stop_pid "$XVFB_PID"
  WM_PID="" XVFB_PID=""
}

# On a loaded machine openbox now and then gives up on a server that has only
# just come up: give it three tries.
start_window_manager() {
  local try
  for try in 1 2 3; do
    openbox --sm-disable >>"$X11_WORK/openbox.log" 2>&1 &
    WM_PID=$!
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' && return 0
    stop_pid "$WM_PID"
  done
  return 1
}

# Whether the process is there and not yet a zombie.
process_alive() { [ -r "/proc/$1/stat" ] && ! grep -q ') Z ' "/proc/$1/stat" 2>/dev/null; }

window_shown_or_ended() { xdotool search --onlyvisible --pid "$1" || ! process_alive "$1"; }

# The first visible window of the process; fails when none shows in time, and
# as soon as the process has ended without one.
wait_window_of() {
  local pid=$1 seconds=${2:-60}
  wait_for "$seconds" window_shown_or_ended "$pid" || return 1
  xdotool search --onlyvisible --pid "$pid" | head -1 | grep .
}

# A left click at screen (x, y), then a pause for the program to handle it.
click() {
  xdotool mousemove --sync "$1" "$2" click 1
  sleep "${3:-$CLICK_PAUSE}"
}

# Saves the whole screen to the file.
screenshot() { import -window root "$1"; }

# How many pixels of image A's region (w h x y) differ by more than FUZZ from
# image B's region of the same size at (bx, by):
#   crop_diff A B W H X Y BX BY FUZZ
crop_diff() {
  local a b
  a=$(mktemp --suffix=.png)
  b=$(mktemp --suffix=.png)
  convert "$1" -crop "${3}x${4}+${5}+${6}" +repage "$a"
  convert "$2" -crop "${3}x${4}+${7}+${8}" +repage "$b"
  compare -metric AE -fuzz "$9" "$a" "$b" null: 2>&1 || true
  rm -f "$a" "$b"
}

# Fails unless every tool named is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh --tests)"
  done
}
