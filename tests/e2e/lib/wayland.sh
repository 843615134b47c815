# shellcheck shell=bash
# The end-to-end scripts' Wayland compositors, beside x11.sh's X server:
#   sway nested in a private Xvfb (x11.sh), so that xdotool's pointer and keys
#   reach Wayland clients, and weston's headless backend, for screenshots only.
# Usage:
#   source tests/e2e/lib/wayland.sh
#   sway_start 640 480        # exports WAYLAND_DISPLAY, XDG_RUNTIME_DIR, SWAYSOCK
#   QT_QPA_PLATFORM=wayland program &
#   wait_for 30 sway_has_views 1; sway_shot shot.png; click 10 20
#   sway_stop                  # or let the script's exit stop everything
#   weston_start 640 480; ...; weston_shot shot.png; weston_stop
#
# What a client needs, as exported by sway_start and weston_start:
#   WAYLAND_DISPLAY  the compositor's socket as an absolute path; libwayland
#                    then ignores XDG_RUNTIME_DIR when connecting.
#   XDG_RUNTIME_DIR  a directory of the client's own (mode 700, its owner):
#                    Qt complains about one owned by another user.
#   SWAYSOCK         sway's IPC socket, for swaymsg.
# sway refuses to run as root. Run as root, this starts it as SWAY_USER
# (nobody unless given) with a runtime directory of that user's (mode 700),
# under /tmp so that the user can reach it even when the checkout and
# $TMPDIR sit in a directory only root may enter. Its configuration is
# written there for the same reason. Root still reaches the sockets inside
# (root passes any directory's permissions), so the client, grim and swaymsg
# run as the script's own user.
# The Xvfb has no access control, so that user draws on it too.
# sway's output is an X window of the Xvfb: the output is made the size of the
# screen and the window checked to sit at 0,0, so screen coordinates (xdotool,
# with DISPLAY as exported) are the output's coordinates. sway tiles a lone
# resizable window over the whole output without borders or title: a client's
# pixel (x, y) is the screen's (x, y). A window of a set size floats, centred:
# sway_views gives its place.
# The headless weston renders with pixman (its default renders nothing, and its
# screenshooter then never answers); --debug lets weston-screenshooter in. It
# has no input devices: it is for what a client shows, not for driving it.

# shellcheck source=x11.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

SWAY_USER=${SWAY_USER:-nobody}
SWAY_PID=""
SWAY_RUNTIME=""
WESTON_PID=""
WESTON_RUNTIME=""
WAYLAND_WORK="$X11_WORK/wayland"
# How long a compositor, a screenshot or the IPC may take on a loaded machine.
WAYLAND_DEADLINE=${WAYLAND_DEADLINE:-30}

wayland_cleanup() {
  sway_stop
  weston_stop
  return 0
}
at_exit wayland_cleanup

# The client's own runtime directory, shared by both compositors' clients.
client_runtime() {
  mkdir -p "$WAYLAND_WORK/client-runtime"
  chmod 700 "$WAYLAND_WORK/client-runtime"
  export XDG_RUNTIME_DIR="$WAYLAND_WORK/client-runtime"
}

# The command prefix that runs a program as sway's user: none unless root.
sway_user_prefix() {
  [ "$(id -u)" -eq 0 ] || return 0
  echo "setpriv --reuid=$(id -u "$SWAY_USER") --regid=$(id -g "$SWAY_USER") --clear-groups --"
}

# sway's configuration: nothing on the output but the client, the output the
# size of the X screen at its corner, focus moved by clicks and new windows only.
# No key repeat: a press whose release comes late on a loaded machine would
# otherwise repeat (a test wanting it: swaymsg 'input type:keyboard repeat_rate 25').
sway_config() {
  cat <<EOF
output * {
  mode $1x$2
  position 0 0
  scale 1
}
xwayland disable
default_border none
default_floating_border none
titlebar_border_thickness 0
gaps inner 0
gaps outer 0
focus_follows_mouse no
mouse_warping none
focus_on_window_activation focus
input type:keyboard repeat_rate 0
EOF
}

# Starts Xvfb at WIDTH x HEIGHT and sway on it; exports DISPLAY (for xdotool),
# WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAYSOCK.
sway_start() {
  local width=$1 height=$2 prefix
  require_tools sway swaymsg jq grim setpriv xwininfo xdotool
  x11_start "$width" "$height"
  mkdir -p "$WAYLAND_WORK"
  SWAY_RUNTIME=$(mktemp -d -p /tmp rurmistrz-sway.XXXXXX)
  prefix=$(sway_user_prefix)
  [ -z "$prefix" ] || chown "$SWAY_USER:" "$SWAY_RUNTIME"
  chmod 700 "$SWAY_RUNTIME"
  sway_config "$width" "$height" >"$SWAY_RUNTIME/config"
  chmod 644 "$SWAY_RUNTIME/config"
  # sway takes the IPC socket's path from SWAYSOCK when nothing is there yet.
  # Its log goes to files opened here, by the script's user.
  # shellcheck disable=SC2086
  $prefix env -i PATH="$PATH" HOME="$SWAY_RUNTIME" XDG_RUNTIME_DIR="$SWAY_RUNTIME" \
    XDG_CONFIG_HOME="$SWAY_RUNTIME" DISPLAY="$DISPLAY" SWAYSOCK="$SWAY_RUNTIME/ipc.sock" \
    WLR_BACKENDS=x11 WLR_RENDERER=pixman \
    sway --config "$SWAY_RUNTIME/config" --debug >"$WAYLAND_WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  export SWAYSOCK="$SWAY_RUNTIME/ipc.sock"
  wait_for "$WAYLAND_DEADLINE" sway_output_is "$width" "$height" ||
    fail "sway did not start with a ${width}x$height output: $(tail -20 "$WAYLAND_WORK/sway.log")"
  local socket
  socket=$(sway_socket) || fail "sway has no Wayland socket: $(tail -20 "$WAYLAND_WORK/sway.log")"
  export WAYLAND_DISPLAY="$socket"
  client_runtime
  wait_for "$WAYLAND_DEADLINE" sway_window_covers_screen "$width" "$height" ||
    fail "sway's window does not cover the screen: $(xwininfo -root -children | tail -n +6)"
  # Keys go to the X window with the input focus: sway's, whatever the pointer does.
  xdotool windowfocus --sync "$(sway_x_window "$width" "$height")" ||
    fail "could not focus sway's window"
}

# True once sway answers with one active output of WIDTH x HEIGHT at 0,0.
sway_output_is() {
  swaymsg -t get_outputs 2>/dev/null |
    jq -e --argjson w "$1" --argjson h "$2" \
      'length == 1 and .[0].active and .[0].rect == {x: 0, y: 0, width: $w, height: $h}' >/dev/null
}

# sway's Wayland socket, the one in its runtime directory.
sway_socket() {
  local socket
  for socket in "$SWAY_RUNTIME"/wayland-*; do
    [ -S "$socket" ] && echo "$socket" && return 0
  done
  return 1
}

# The X window of sway's output: the mapped top-level window of WIDTH x HEIGHT
# at 0,0 (the only one on this private screen).
sway_x_window() {
  xwininfo -root -children | awk -v g="$1x$2+0+0" '$0 ~ "^ *0x" && index($0, " " g " ") { print $1 }' |
    while read -r id; do
      xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id" && break
    done
}

sway_window_covers_screen() { [ -n "$(sway_x_window "$1" "$2")" ]; }

# Screenshot of sway's output (PNG), without the pointer.
sway_shot() {
  timeout "$WAYLAND_DEADLINE" grim -t png "$1"
}

# sway's layout tree (JSON).
sway_tree() { swaymsg -t get_tree; }

# The views (client windows), one a line: app_id, name, x, y, width, height,
# focused, tab-separated; the rectangle is the view's on the output.
sway_views() {
  sway_tree | jq -r '.. | objects | select((.type == "con" or .type == "floating_con") and .pid != null)
    | [.app_id // .window_properties.class // "", .name // "", .rect.x, .rect.y,
       .rect.width, .rect.height, .focused] | @tsv'
}

# The number of views.
sway_toplevels() { sway_views | wc -l; }

# True when sway shows exactly N views.
sway_has_views() { [ "$(sway_toplevels)" -eq "$1" ]; }

# Stops sway and its X server, so that another can start.
sway_stop() {
  stop_pid "$SWAY_PID"
  [ -z "$SWAY_PID" ] || x11_stop
  [ -z "$SWAY_RUNTIME" ] || rm -rf "$SWAY_RUNTIME"
  SWAY_PID="" SWAY_RUNTIME=""
  unset SWAYSOCK
}

# Starts weston's headless backend at WIDTH x HEIGHT with the desktop shell;
# exports WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
weston_start() {
  local width=$1 height=$2
  require_tools weston weston-screenshooter
  mkdir -p "$WAYLAND_WORK"
  WESTON_RUNTIME=$(mktemp -d)
  chmod 700 "$WESTON_RUNTIME"
  XDG_RUNTIME_DIR="$WESTON_RUNTIME" weston --backend=headless-backend.so --use-pixman \
    --width="$width" --height="$height" --shell=desktop-shell.so --socket=weston --debug \
    --idle-time=0 --log="$WAYLAND_WORK/weston.log" >"$WAYLAND_WORK/weston.out" 2>&1 &
  WESTON_PID=$!
  export WAYLAND_DISPLAY="$WESTON_RUNTIME/weston"
  client_runtime
  wait_for "$WAYLAND_DEADLINE" test -S "$WAYLAND_DISPLAY" ||
    fail "weston did not start: $(tail -20 "$WAYLAND_WORK/weston.log")"
  # Ready once a screenshot of the desktop comes back.
  wait_for "$WAYLAND_DEADLINE" weston_shot "$WAYLAND_WORK/weston-ready.png" ||
    fail "weston takes no screenshot: $(tail -20 "$WAYLAND_WORK/weston.log")"
}

# Screenshot of weston's output (PNG). The screenshooter writes
# wayland-screenshot-<date>.png into its working directory: one of its own here.
weston_shot() {
  local dir
  dir=$(mktemp -d -p "$WAYLAND_WORK")
  (cd "$dir" && timeout "$WAYLAND_DEADLINE" weston-screenshooter) >/dev/null 2>&1 &&
    mv "$dir"/wayland-screenshot-*.png "$1"
  local status=$?
  rm -rf "$dir"
  return $status
}

weston_stop() {
  stop_pid "$WESTON_PID"
  [ -z "$WESTON_RUNTIME" ] || rm -rf "$WESTON_RUNTIME"
  WESTON_PID="" WESTON_RUNTIME=""
}
