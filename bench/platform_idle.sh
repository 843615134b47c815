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
# shellcheck source=../tests/e2e/lib/x11.sh
source "$(dirname "$0")/../tests/e2e/lib/x11.sh"
work=$X11_WORK
app_pid=""
at_exit 'stop_pid "$app_pid"'

fail() {
  echo "IDLE CPU FAIL: $*" >&2
  exit 1
}

# utime + stime in clock ticks (fields 14 and 15, counted after the command
# name, which may hold spaces).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

x11_start 640 480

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
