#!/usr/bin/env bash
# Times the water animation's steps on a real X11 window: starts a private Xvfb,
# runs the water step benchmark on the xcb platform with the real clock and
# prints its figures. Usage: bench/water_step.sh [cells [zoom]]   (BUILD=build-dir;
# SCREEN=WxH, 1024x768 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target water_step_bench -j 2 >/dev/null

# shellcheck source=../tests/e2e/lib/x11.sh
source tests/e2e/lib/x11.sh
screen=${SCREEN:-1024x768}
x11_start "${screen%x*}" "${screen#*x}"

# Other work on the machine shows in the tail figures; say how busy it was.
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
  "$build/bench/water_step_bench" "${1:-143}" "${2:-1}"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
