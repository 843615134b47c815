#!/usr/bin/env bash
# Measures the platform's idle loop from outside: the smoke program (one window,
# one two-second timer) under a private Xvfb, its user + system CPU time read
# from /proc/<pid>/stat over a number of seconds. Prints the share of one core
# and whether it is within the target; fails only when it cannot measure.
# Usage: platform_idle.sh SMOKE_APP [SECONDS=20] [TARGET_PERCENT=0.3]
# (SMOKE_APP is built with the tests: build/tests/e2e/smoke_app)
set -euo pipefail

app=${1:?usage: platform_idle.sh SMOKE_APP [SECONDS] [TARGET_PERCENT]}
seconds=${2:-20}
limit=${3:-0.3}
work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
  local pid
  for pid in "$app_pid" "$xvfb_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "IDLE CPU FAIL: $*" >&2
  exit 1
}

wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# utime + stime in clock ticks (fields 14 and 15, counted after the command
# name, which may hold spaces).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 15 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

QT_QPA_PLATFORM=xcb "$app" "$work/log" 2>"$work/stderr" &
app_pid=$!
wait_for 20 grep -qx shown "$work/log" || fail "the window never showed"
sleep 2  # let start-up work settle

hz=$(getconf CLK_TCK)
before=$(cpu_ticks "$app_pid")
sleep "$seconds"
after=$(cpu_ticks "$app_pid")
percent=$(awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN {printf "%.3f", 100 * t / hz / s}')
echo "idle loop: $((after - before)) ticks of 1/$hz s in $seconds s = $percent % of one core" \
  "(SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-default})"
if awk -v p="$percent" -v l="$limit" 'BEGIN {exit !(p <= l)}'; then
  echo "target < $limit %: met"
else
  echo "target < $limit %: MISSED"
fi
