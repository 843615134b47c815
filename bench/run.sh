#!/usr/bin/env bash
# Runs every benchmark of the game and writes bench/RESULTS.md. Each figure of
# the game is measured in this one run beside the same figure of a minimal Qt 6
# program (bench/reference), on a private Xvfb screen of 1024 x 768:
#   1. idle CPU during a level's countdown        4. start-up to the first frame
#   2. CPU while the water runs (level driver)     5. peak resident memory
#   3. punctuality of the water, cell by cell      6. click on the board to piece shown
# and then bench/water_step.sh when it is there. Builds what it needs into
# build-bench. Exits non-zero only when something could not be measured; a
# missed target is reported as missed.
# Then the start-up, idle, memory, click and water step figures once more on a
# 3840 x 2160 screen, where the game zooms every pixel by 3 (ZOOMED=0 skips it).
# Then, from bench/wayland.sh, the start-up, idle, memory and click figures and
# the water run on native Wayland under a nested sway, at both sizes
# (WAYLAND=0 skips them).
# Usage: bench/run.sh   (defaults: RUNS=10 start-ups each, IDLE_SECONDS=30,
#                       PIPE_ROWS=8, WATER_STEP=1 to run bench/water_step.sh)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
results="$root/bench/RESULTS.md"
runs=${RUNS:-10}
idle_seconds=${IDLE_SECONDS:-30}
pipe_rows=${PIPE_ROWS:-8}
screen_w=1024
screen_h=768
zoom=1     # the game's own choice for the screen; the figures say which
at=" [X11]" # how the rows of each platform and screen are told apart
click_target=1 # whether a click's reaction is held to a frame of 60 Hz here

game="$build/rurmistrz"
reference="$build/bench/reference/bench_reference"
probe="$build/bench/xprobe"
level_run="$build/bench/level_run_bench"

work=$(mktemp -d)
started=()   # processes this script started and must end
failures=()  # what could not be measured
rows=()      # lines of the results table
details=()   # lines of the details section

cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

log() { printf '%s\n' "$*" >&2; }
fail() {
  log "could not measure: $*"
  failures+=("$*")
}

# --- Building and the screen --------------------------------------------------------

build_targets() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" -j 2 --target rurmistrz bench_reference xprobe level_run_bench e2e_layout \
    >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    exit 1
  }
}

# The server picks a free display itself and says which: two runs side by side
# (other work trees on a shared machine) never share one.
start_screen() {
  local number="$work/display.$screen_w" _
  Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -br -noreset -nolisten tcp 3>"$number" \
    >/dev/null 2>&1 &
  started+=("$!")
  for _ in $(seq 100); do
    if grep -q '[0-9]' "$number" 2>/dev/null; then
      DISPLAY=:$(tr -d '[:space:]' <"$number")
      export DISPLAY
      return
    fi
    sleep 0.1
  done
  log "Xvfb did not start"
  exit 1
}

# --- Arithmetic ---------------------------------------------------------------------

calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }
# Round(x / 2) with the half going to the even neighbour, as the layout does.
half_even() {
  local n=$1 q
  q=$(((n - (n % 2 + 2) % 2) / 2))
  if [ $((n % 2)) -ne 0 ] && [ $((q % 2)) -ne 0 ]; then q=$((q + 1)); fi
  echo "$q"
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
  if (NR % 2) printf "%.2f", v[(NR + 1) / 2]; else printf "%.2f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { if awk "BEGIN { exit !($1) }"; then echo met; else echo MISSED; fi; }

# --- Where things are on the screen (the full layout, centred in the work area) -----

# Screen pixel of game pixel $1 under the zoom: the middle of its block.
z() { echo $(($1 * zoom + zoom / 2)); }
# A length in game pixels, in screen pixels.
zl() { echo $(($1 * zoom)); }

place_things() {
  local w=$((screen_w / zoom)) h=$((screen_h / zoom))
  panel_left=$(half_even $((w - L_FULL_W)))
  panel_top=$(half_even $((h - L_FULL_H)))
  board_left=$((panel_left + L_BOARD_LEFT))
  board_top=$((panel_top + L_BOARD_TOP))
  queue_left=$((panel_left + L_QUEUE_LEFT))
  queue_top=$((panel_top + L_QUEUE_TOP))
  local point
  # The middles of two menu entries and of the help button.
  read -ra point <<<"$(PX=$panel_left PY=$panel_top centre NEW_GAME)"
  new_game=("$(z "${point[0]}")" "$(z "${point[1]}")")
  read -ra point <<<"$(PX=$panel_left PY=$panel_top centre STATISTICS)"
  top_ten=("$(z "${point[0]}")" "$(z "${point[1]}")")
  read -ra point <<<"$(PX=$panel_left PY=$panel_top centre HELP)"
  help_label=("$(z "${point[0]}")" "$(z "${point[1]}")")
  dialog_left=$((panel_left + L_DIALOG_LEFT))
  dialog_top=$((panel_top + L_DIALOG_TOP))
  read -ra point <<<"$(middle STATS_CLOSE "$dialog_left" "$dialog_top")"
  dialog_close=("$(z "${point[0]}")" "$(z "${point[1]}")")
  help_left=$(((w - L_HELP_W) / 2))
  help_top=$(((h - L_HELP_H) / 2))
  read -ra point <<<"$(middle HELP_CLOSE "$help_left" "$help_top")"
  help_close=("$(z "${point[0]}")" "$(z "${point[1]}")")
  # Points that a complete first frame paints: the backdrop, the main background,
  # the board and the queue panel; the reference paints the whole screen.
  game_points=("$(z 10)" "$(z 10)" "$(z $((w - 10)))" "$(z $((h - 10)))"
    "$(z $((panel_left + 120)))" "$(z $((panel_top + 480)))"
    "$(z $((board_left + L_PITCH / 2)))" "$(z $((board_top + L_PITCH / 2)))"
    "$(z $((board_left + L_BOARD_W / 2)))" "$(z $((board_top + L_BOARD_H / 2)))"
    "$(z $((queue_left + 55)))" "$(z $((queue_top + 57)))")
  reference_points=(10 10 $((screen_w / 2)) $((screen_h / 2)) $((screen_w - 10)) $((screen_h - 10)))
}

cell_centre() {
  echo "$(z $((board_left + ($1 - 1) * L_PITCH + L_PITCH / 2)))" \
    "$(z $((board_top + ($2 - 1) * L_PITCH + L_PITCH / 2)))"
}
# The inside of a cell, clear of the lines it shares with its neighbours.
cell_inside() {
  echo "$(zl $((board_left + ($1 - 1) * L_PITCH + 2)))" \
    "$(zl $((board_top + ($2 - 1) * L_PITCH + 2)))" "$(zl $((L_PITCH - 3))) $(zl $((L_PITCH - 3)))"
}

# --- Programs -----------------------------------------------------------------------

# Starts a program in the scratch directory (the game keeps its files in the
# current directory); its pid goes to launched.
launched=""
launch() {
  (cd "$work" && exec "$@") >/dev/null 2>>"$work/programs.log" &
  launched=$!
  started+=("$launched")
}

end_program() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Samples the points until two samples a second apart agree and none shows the
# bare screen; prints them as X,Y,RRGGBB.
settled_colours() {
  local previous="" now _
  for _ in $(seq 30); do
    now=$("$probe" sample "$@")
    if [ "$now" = "$previous" ] && ! grep -q ',000000$' <<<"$now"; then
      echo "$now"
      return
    fi
    previous=$now
    sleep 1
  done
  log "the screen did not settle; last sample: $now"
  return 1
}

# Waits until every point shows its colour (X,Y,RRGGBB arguments).
wait_for_frame() {
  local point _ xy want
  for _ in $(seq 200); do
    local shown=1
    for point in "$@"; do
      xy=${point%,*}
      want=${point##*,}
      [ "$("$probe" sample "${xy%,*}" "${xy#*,}")" = "$xy,$want" ] || shown=0
    done
    [ "$shown" -eq 1 ] && return
    sleep 0.1
  done
  return 1
}

click() {
  xdotool mousemove "$1" "$2" click 1
}

# utime + stime of the whole process in clock ticks.
cpu_ticks() {
  local stat rest
  stat=$(<"/proc/$1/stat")
  rest=${stat##*) }
  read -r -a fields <<<"$rest"
  echo $((fields[11] + fields[12]))
}

# Run time of all the process's threads in nanoseconds (finer than ticks).
cpu_nanoseconds() {
  local total=0 task ns
  for task in /proc/"$1"/task/*/schedstat; do
    read -r ns _ <"$task" || continue
    total=$((total + ns))
  done
  echo "$total"
}

# Prints "PERCENT_FROM_TICKS PERCENT_FROM_SCHEDSTAT" over idle_seconds.
idle_cpu() {
  local pid=$1 hz t0 t1 n0 n1 w0 w1
  hz=$(getconf CLK_TCK)
  t0=$(cpu_ticks "$pid")
  n0=$(cpu_nanoseconds "$pid")
  w0=$(date +%s%N)
  sleep "$idle_seconds"
  t1=$(cpu_ticks "$pid")
  n1=$(cpu_nanoseconds "$pid")
  w1=$(date +%s%N)
  echo "$(calc "100 * ($t1 - $t0) / $hz / (($w1 - $w0) / 1e9)" 3)" \
    "$(calc "100 * ($n1 - $n0) / ($w1 - $w0)" 3)"
}

peak_rss_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# Resident memory by kind (anonymous, files, shared memory), in KiB.
rss_kinds() { awk '/^Rss(Anon|File|Shmem):/ { printf "%s %s KiB  ", $1, $2 }' "/proc/$1/status"; }

# Resident KiB per mapping (a file's name, or the kind of anonymous memory),
# one "KIB NAME" a line.
rss_by_mapping() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anonymous]"; sub(".*/", "", name) }
       /^Rss:/ { rss[name] += $2 }
       END { for (n in rss) print rss[n], n }' "/proc/$1/smaps" | sort -k2
}

# The mappings where the game holds the most memory beyond the reference.
memory_difference() {
  join -1 2 -2 2 -a 1 -e 0 -o 0,1.1,2.1 "$1" "$2" |
    awk '{ printf "%d %d %d %s\n", $2 - $3, $2, $3, $1 }' | sort -nr | head -15 |
    awk 'BEGIN { print "| Mapping | Game KiB | Reference KiB | Difference |"; print "|---|---|---|---|" }
         { printf "| %s | %d | %d | %+d |\n", $4, $2, $3, $1 }'
}

# Clicks each cell given as "C R" pairs and prints the milliseconds from the
# press to the changed cell on the screen, one a line.
click_latencies() {
  local c r centre inside
  while [ $# -ge 2 ]; do
    c=$1 r=$2
    shift 2
    read -r -a centre <<<"$(cell_centre "$c" "$r")"
    read -r -a inside <<<"$(cell_inside "$c" "$r")"
    "$probe" click-latency 2000 "${centre[@]}" "${inside[@]}" || return 1
    sleep 0.15
  done
}

# --- The benchmarks -----------------------------------------------------------------

game_colours=()
reference_colours=()
game_idle=n/a game_idle_ns=n/a reference_idle=n/a reference_idle_ns=n/a
game_peak_kb=0 reference_peak_kb=0 game_kinds="" reference_kinds="" game_sound=unknown
game_latency=() reference_latency=()

# The settled colours of the points of a program's first frame: program points...
colours_of() {
  local pid colours
  launch "$1"
  pid=$launched
  shift
  colours=$(settled_colours "$@")
  local status=$?
  end_program "$pid"
  [ "$status" -eq 0 ] && echo "$colours"
}

calibrate() {
  local colours
  colours=$(colours_of "$game" "${game_points[@]}") || return 1
  mapfile -t game_colours <<<"$colours"
  colours=$(colours_of "$reference" "${reference_points[@]}") || return 1
  mapfile -t reference_colours <<<"$colours"
}

startup_bench() {
  local game_ms=() reference_ms=() game_cpu=() reference_cpu=() i out
  log "start-up: $runs runs each"
  for i in $(seq "$runs"); do
    out=$(cd "$work" && "$probe" first-frame 20000 "${game_colours[@]}" -- "$game" \
      2>>"$work/programs.log") || return 1
    game_ms+=("${out% *}")
    game_cpu+=("${out#* }")
    out=$(cd "$work" && "$probe" first-frame 20000 "${reference_colours[@]}" -- "$reference" \
      2>>"$work/programs.log") || return 1
    reference_ms+=("${out% *}")
    reference_cpu+=("${out#* }")
  done
  local g r ratio gc rc
  g=$(median "${game_ms[@]}")
  r=$(median "${reference_ms[@]}")
  ratio=$(calc "$g / $r" 3)
  rows+=("| 4.$at Start-up, exec to first complete frame (median of $runs) | $g ms | $r ms | $ratio × |\
 ≤ 1.3 × | $(verdict "$g <= 1.3 * $r") |")
  gc=$(median "${game_cpu[@]}")
  rc=$(median "${reference_cpu[@]}")
  rows+=("| 4.$at CPU used by then (run time of the live threads, median) | $gc ms | $rc ms |\
 $(calc "$gc / $rc") × | (where the time goes) | |")
  details+=("${at:+${at# } }Start-up runs, game (ms to the frame): ${game_ms[*]}" ""
    "${at:+${at# } }Start-up runs, game (CPU ms by then): ${game_cpu[*]}" ""
    "${at:+${at# } }Start-up runs, reference (ms to the frame): ${reference_ms[*]}" ""
    "${at:+${at# } }Start-up runs, reference (CPU ms by then): ${reference_cpu[*]}" ""
    "${at:+${at# } }Frame points, game: ${game_colours[*]}" "" "${at:+${at# } }Frame points, reference: ${reference_colours[*]}" "")
}

# The cells clicked for the reaction time: spread over the board, away from the
# edges; those where the level put its source or outlet are left out.
latency_cells=(2 2 4 2 7 2 10 2 12 2 2 5 4 5 7 5 10 5 12 5 2 8 4 8 7 8 10 8 12 8 2 10 4 10 7 10
  10 10 12 10)

free_cells() {
  local before=$1 after=$2 i=0 c r
  local -a b a
  mapfile -t b <"$before"
  mapfile -t a <"$after"
  while [ $i -lt $((${#latency_cells[@]} / 2)) ]; do
    c=${latency_cells[$((2 * i))]}
    r=${latency_cells[$((2 * i + 1))]}
    [ "${b[$i]}" = "${a[$i]}" ] && printf '%s %s ' "$c" "$r"
    i=$((i + 1))
  done
}

cell_hashes() {
  local i=0 inside
  while [ $i -lt $((${#latency_cells[@]} / 2)) ]; do
    read -r -a inside <<<"$(cell_inside "${latency_cells[$((2 * i))]}" "${latency_cells[$((2 * i + 1))]}")"
    "$probe" hash "${inside[@]}"
    i=$((i + 1))
  done
}

panel_hash() { "$probe" hash "$(zl "$panel_left")" "$(zl "$panel_top")" "$(zl "$L_FULL_W")" "$(zl "$L_FULL_H")"; }
dialog_hash() { "$probe" hash "$(zl "$dialog_left")" "$(zl "$dialog_top")" "$(zl "$L_STATS_W")" "$(zl "$L_STATS_H")"; }

wait_for_change() {  # command, old value, seconds
  local _
  for _ in $(seq $(($3 * 10))); do
    [ "$($1)" != "$2" ] && return
    sleep 0.1
  done
  return 1
}

# One game: a level started, idle through the countdown, pieces laid by clicks,
# the top ten and the help opened and closed, the level played out to its
# dialog; then its peak memory.
game_session() {
  local pid panel out
  launch "$game"
  pid=$launched
  wait_for_frame "${game_colours[@]}" || return 1
  cell_hashes >"$work/cells-before"
  panel=$(panel_hash)
  log "game: new game, idle for $idle_seconds s"
  click "${new_game[@]}"
  wait_for_change panel_hash "$panel" 3 || {
    log "the new-game click did not start a level"
    return 1
  }
  sleep 2
  read -r game_idle game_idle_ns <<<"$(idle_cpu "$pid")"
  cell_hashes >"$work/cells-after"
  log "game: clicks on the board"
  # shellcheck disable=SC2046 # the free cells are pairs of numbers
  out=$(click_latencies $(free_cells "$work/cells-before" "$work/cells-after")) || return 1
  mapfile -t game_latency <<<"$out"

  log "game: top ten and help"
  local dialog
  dialog=$(dialog_hash)
  click "${top_ten[@]}"
  wait_for_change dialog_hash "$dialog" 3 || return 1
  sleep 0.5
  click "${dialog_close[@]}"
  sleep 0.5
  click "${help_label[@]}"
  sleep 1
  click "${help_close[@]}"
  sleep 0.5
  log "game: waiting for the level to end"
  dialog=$(dialog_hash)
  wait_for_change dialog_hash "$dialog" 90 || {
    log "the level did not end with its dialog"
    return 1
  }
  sleep 1
  game_peak_kb=$(peak_rss_kb "$pid")
  # The sound libraries are loaded by the first sound, and only where there is
  # something to play on; say which case this run measured.
  if grep -q libSDL2 "/proc/$pid/maps"; then
    game_sound="loaded (the level's sounds were played)"
  else
    game_sound="not loaded: this machine has no sound output, so the game never loads SDL"
  fi
  game_kinds=$(rss_kinds "$pid")
  rss_by_mapping "$pid" >"$work/game.rss"
  click "${dialog_close[@]}"
  end_program "$pid"
}

reference_session() {
  local pid out
  launch "$reference"
  pid=$launched
  wait_for_frame "${reference_colours[@]}" || return 1
  sleep 2
  log "reference: idle for $idle_seconds s"
  read -r reference_idle reference_idle_ns <<<"$(idle_cpu "$pid")"
  log "reference: clicks"
  out=$(click_latencies "${latency_cells[@]}") || return 1
  mapfile -t reference_latency <<<"$out"
  sleep 1
  reference_peak_kb=$(peak_rss_kb "$pid")
  reference_kinds=$(rss_kinds "$pid")
  rss_by_mapping "$pid" >"$work/reference.rss"
  end_program "$pid"
}

report_sessions() {
  rows+=("| 1.$at Idle CPU during a countdown ($idle_seconds s, /proc stat ticks) | $game_idle % |\
 $reference_idle % | | < 0.15 % of a core | $(verdict "$game_idle < 0.15") |")
  rows+=("| 1.$at the same, from the threads' run time (schedstat) | $game_idle_ns % |\
 $reference_idle_ns % | | < 0.15 % of a core | $(verdict "$game_idle_ns < 0.15") |")
  local g r ratio
  g=$(calc "$game_peak_kb / 1024" 1)
  r=$(calc "$reference_peak_kb / 1024" 1)
  ratio=$(calc "$game_peak_kb / $reference_peak_kb" 3)
  rows+=("| 5.$at Peak resident memory (VmHWM) | $g MiB | $r MiB | $ratio × | ≤ 1.3 × |\
 $(verdict "$game_peak_kb <= 1.3 * $reference_peak_kb") |")
  g=$(median "${game_latency[@]}")
  r=$(median "${reference_latency[@]}")
  if [ -n "$click_target" ]; then
    rows+=("| 6.$at Click on the board to the piece on screen (median of ${#game_latency[@]}) | $g ms |\
 $r ms | $(calc "$g / $r") × | < 16.7 ms | $(verdict "$g < 16.7") |")
  else
    rows+=("| 6.$at Click on the board to the piece on screen (median of ${#game_latency[@]}) | $g ms |\
 $r ms | $(calc "$g / $r") × | (none: sway shows it on its next frame) | |")
  fi
  details+=("${at:+${at# } }Click to screen, game (ms): ${game_latency[*]}" ""
    "${at:+${at# } }Click to screen, reference (ms): ${reference_latency[*]}" ""
    "${at:+${at# } }Sound libraries during the game's session: $game_sound" ""
    "${at:+${at# } }Resident memory at the end, game: $game_kinds" ""
    "${at:+${at# } }Resident memory at the end, reference: $reference_kinds" ""
    "${at:+${at# } }Where the game's resident memory goes beyond the reference's, by mapping:" ""
    "$(memory_difference "$work/game.rss" "$work/reference.rss")" "")
}

water_run_bench() {
  local out
  log "water run over a pipe of $pipe_rows rows"
  out=$(cd "$work" && "$level_run" "$pipe_rows" 2>>"$work/programs.log") || return 1
  details+=("${at# } Level run (bench/level_run_bench $pipe_rows):" "" '```' "$out" '```' "")
  value() { awk -v k="$1" '$1 == k { print $2 }' <<<"$out"; }
  local cpu error first last drift
  cpu=$(value water_cpu_percent)
  error=$(value error_percent)
  first=$(value first_quarter_error_percent)
  last=$(value last_quarter_error_percent)
  drift=$(calc "$last - $first" 3)
  rows+=("| 2.$at CPU while the water runs ($(value cells) cells, $(calc "$(value water_wall_ms) / 1000" 1) s) |\
 $cpu % | $reference_idle % (idle) | | < 2 % of a core | $(verdict "$cpu < 2") |")
  rows+=("| 3.$at Water time per cell against nominal, whole run | $error % | | | within ±1 % |\
 $(verdict "$error <= 1 && $error >= -1") |")
  rows+=("| 3.$at drift: last quarter $last %, first quarter $first % | $drift points | | |\
 within ±0.5 points | $(verdict "$drift <= 0.5 && $drift >= -0.5") |")
  rows+=("| 3.$at straight or cross / bend / bend 5 entered from the top | $(value straight_mean_ms) /\
 $(value bend_mean_ms) / $(value bend5_down_mean_ms) ms | | | 650 / 750 / 700 ms | |")
}

water_step_bench() {
  [ -f "$root/bench/water_step.sh" ] && [ "${WATER_STEP:-1}" = 1 ] || return 0
  local out median p99
  log "water step benchmark$at"
  out=$(BUILD=build-bench SCREEN="${screen_w}x$screen_h" \
    bash "$root/bench/water_step.sh" 143 "$zoom" 2>&1) || {
    details+=("bench/water_step.sh$at could not measure:" "" '```' "$out" '```' "")
    return 1
  }
  details+=("bench/water_step.sh 143 $zoom$at:" "" '```' "$out" '```' "")
  read -r median p99 <<<"$(awk '/^step: strip drawn/ { print $7, $9 }' <<<"$out")"
  rows+=("| 7.$at Water step work per strip, median / p99 | $median / $p99 µs | | |\
 p99 ≤ 2 % of the 50 ms step | $(verdict "$p99 <= 1000") |")
}

# The same figures on a 3840 x 2160 screen, where the game zooms by 3.
zoomed_screen() {
  screen_w=3840 screen_h=2160 zoom=3 at=" [X11, 3840 × 2160, k = 3]"
  screens+=("${screen_w}x${screen_h}x24 (k = $zoom)")
  place_things
  start_screen
  calibrate || {
    fail "no settled first frame$at"
    return 0
  }
  startup_bench || fail "start-up$at"
  if game_session && reference_session; then
    report_sessions
  else
    fail "idle CPU, memory and clicks$at"
  fi
  water_step_bench || fail "bench/water_step.sh$at"
}

machine() {
  local cpu
  cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
  echo "- CPU: ${cpu:-unknown}, $(nproc) cores available ($(grep -c ^processor /proc/cpuinfo) online)"
  echo "- Kernel: $(uname -srm)"
  echo "- Load average (1, 5, 15 min): $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end (the machine is shared)"
  echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "- Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo '?'), Xvfb ${screens[*]}, no window manager"
  echo "- Wayland: sway ${sway_version:-(not run)} nested in the Xvfb (WLR_BACKENDS=x11, WLR_RENDERER=pixman), QT_QPA_PLATFORM=wayland"
  echo "- Build: $(awk -F= '/^CMAKE_BUILD_TYPE:/ { print $2 }' "$build/CMakeCache.txt"), git $(git -C "$root" rev-parse --short HEAD)"
}

what_is_measured() {
  cat <<'EOF'
What each figure is. Rows marked [X11] ran on the bare Xvfb (xcb); rows marked
[Wayland] ran with the game and the reference as Wayland clients of a sway nested
in an Xvfb of the same size (see bench/wayland.sh). Both programs ran on the same
screen and platform, one after the other, in this run.

- 1. Idle CPU: the process's CPU time over the idle seconds, from /proc/PID/stat
  (utime + stime, in clock ticks) and from the threads' run time
  (/proc/PID/task/*/schedstat); the game in a level's countdown (2 s after the
  new-game click), the reference after its first frame.
- 2. Water CPU: bench/level_run_bench, the game itself with a long pipe laid,
  the process's CPU time over the wall time from the water's start to its end.
- 4. Start-up: bench/xprobe forks and execs the program and reads pixels of the
  Xvfb's screen every 0.2 ms until every calibration point shows the colour it
  has in a settled frame (the game: the backdrop's corners, the panel, the
  board and the queue; the reference: three points of its flat colour); the
  time from the exec to that read. On Wayland sway's output is an X window of
  the Xvfb at 0,0, so the same reads see the client's frame once sway has
  composed it onto that window: the figure includes the connection to sway,
  the configure round trip, the buffer's commit and sway's drawing.
- 5. Peak memory: VmHWM of /proc/PID/status (the largest resident set: anonymous
  memory, library and program pages, shared memory) at the end of a session:
  the game through a new game, its countdown, the clicks, the top ten and the
  help opened and closed, and the level played out to its dialog; the
  reference through the same idle time and clicks. The window's backing store
  is the shared memory: memfd:xorg (MIT-SHM) on X11, memfd:wayland-shm buffers
  on Wayland.
- 6. Click: bench/xprobe sees the X server dispatch the press (an XInput2 raw
  event) and reads the clicked cell until any of its pixels changes. On Wayland
  that is sway's X window taking the press, sway passing it on, the client's
  commit and sway's next drawing.
EOF
}

write_results() {
  {
    echo "# Benchmark results"
    echo
    echo "Written by \`bench/run.sh\`. Every figure of the game was measured in the same run as"
    echo "the same figure of the minimal Qt 6 program in \`bench/reference/\`."
    echo
    machine
    echo
    what_is_measured
    echo
    echo "| Benchmark | Game | Reference | Ratio | Target | Result |"
    echo "|---|---|---|---|---|---|"
    printf '%s\n' "${rows[@]}"
    echo
    if [ ${#failures[@]} -gt 0 ]; then
      echo "Not measured: ${failures[*]}"
      echo
    fi
    echo "## Details"
    echo
    printf '%s\n' "${details[@]}"
  } >"$results"
}

main() {
  export QT_QPA_PLATFORM=xcb
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  build_targets
  # The windows' places, as the game has them.
  LAYOUT_BIN="$build/tests/e2e/e2e_layout"
  source "$root/tests/e2e/lib/layout.sh"
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  screens=("${screen_w}x${screen_h}x24")
  place_things
  start_screen
  calibrate || {
    fail "no settled first frame to calibrate on"
    write_results
    exit 1
  }
  startup_bench || fail "start-up"
  if game_session && reference_session; then
    report_sessions
  else
    fail "idle CPU, memory and clicks"
  fi
  water_run_bench || fail "the water run"
  water_step_bench || fail "bench/water_step.sh"
  [ "${ZOOMED:-1}" = 1 ] && zoomed_screen
  [ "${WAYLAND:-1}" = 1 ] && wayland_screens
  write_results
  cat "$results"
  [ ${#failures[@]} -eq 0 ]
}

# shellcheck source=wayland.sh
source "$root/bench/wayland.sh"

main "$@"
