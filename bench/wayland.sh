# shellcheck shell=bash
# The benchmarks on native Wayland, sourced by bench/run.sh: sway nested in the
# run's private Xvfb, as the end-to-end harness runs it (tests/e2e/lib/wayland.sh:
# WLR_BACKENDS=x11, WLR_RENDERER=pixman, the output the size of the screen at its
# corner, a lone window tiled over the whole output with no border). The game and
# the reference are Wayland clients of that sway (QT_QPA_PLATFORM=wayland).
# sway's output is an X window of the Xvfb at 0,0, so the screen probe's reads of
# the Xvfb show what sway has drawn, and xdotool's clicks reach the clients
# through sway: every figure is taken as on X11, with sway's composition and
# input handling inside it.

sway_pid=""
sway_runtime=""

# A function of the end-to-end harness, run in a shell of its own so that its
# traps and helpers stay out of this script's.
harness() {
  bash -c 'source "$1/tests/e2e/lib/wayland.sh"; shift; "$@"' _ "$root" "$@"
}

sway_answers() {
  swaymsg -t get_outputs 2>/dev/null |
    jq -e --argjson w "$screen_w" --argjson h "$screen_h" \
      '.[0].active and .[0].rect == {x: 0, y: 0, width: $w, height: $h}' >/dev/null
}

# Starts sway on the Xvfb that start_screen started; exports what its clients
# need and makes them Wayland clients.
start_sway() {
  local prefix socket _
  sway_runtime=$(mktemp -d -p /tmp rurmistrz-bench-sway.XXXXXX)
  prefix=$(harness sway_user_prefix)
  [ -z "$prefix" ] || chown "${SWAY_USER:-nobody}:" "$sway_runtime"
  chmod 700 "$sway_runtime"
  harness sway_config "$screen_w" "$screen_h" >"$sway_runtime/config"
  chmod 644 "$sway_runtime/config"
  # shellcheck disable=SC2086 # the prefix is a command and its arguments
  $prefix env -i PATH="$PATH" HOME="$sway_runtime" XDG_RUNTIME_DIR="$sway_runtime" \
    XDG_CONFIG_HOME="$sway_runtime" DISPLAY="$DISPLAY" SWAYSOCK="$sway_runtime/ipc.sock" \
    WLR_BACKENDS=x11 WLR_RENDERER=pixman \
    sway --config "$sway_runtime/config" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  started+=("$sway_pid")
  export SWAYSOCK="$sway_runtime/ipc.sock"
  for _ in $(seq 300); do
    sway_answers && break
    sleep 0.1
  done
  sway_answers || {
    log "sway did not start: $(tail -5 "$work/sway.log")"
    return 1
  }
  for socket in "$sway_runtime"/wayland-*; do [ -S "$socket" ] && break; done
  [ -S "$socket" ] || return 1
  export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
  sway_version=$(sway --version | awk '{ print $3 }')
}

stop_sway() {
  end_program "$sway_pid"
  rm -rf "$sway_runtime"
  unset WAYLAND_DISPLAY SWAYSOCK
  export QT_QPA_PLATFORM=xcb
}

# One screen's figures on Wayland: start-up, memory, idle CPU and clicks, and at
# 1024 x 768 the water run too.
wayland_screen() {
  screen_w=$1 screen_h=$2 zoom=$3 at=" [Wayland, $1 × $2, k = $3]" click_target=""
  screens+=("${screen_w}x${screen_h}x24 with sway (k = $zoom)")
  place_things
  start_screen
  start_sway || {
    fail "sway$at"
    return 0
  }
  if calibrate; then
    startup_bench || fail "start-up$at"
    if game_session && reference_session; then
      report_sessions
    else
      fail "idle CPU, memory and clicks$at"
    fi
    [ "$zoom" -ne 1 ] || water_run_bench || fail "the water run$at"
  else
    fail "no settled first frame$at"
  fi
  stop_sway
}

wayland_screens() {
  wayland_screen 1024 768 1
  [ "${ZOOMED:-1}" = 1 ] && wayland_screen 3840 2160 3
  return 0
}
