#!/usr/bin/env bash
# The command line, with no display at all: --help and --version answer (and
# fail when the answer cannot be written), a bad command line is refused with
# one line and status 2 before any display is looked for, and a game with no
# display to open says so and ends with 1.
set -uo pipefail
GAME_BIN=${GAME_BIN:?path of the rurmistrz binary}
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

fail() {
  echo "FAIL [cli]: $*" >&2
  echo "--- out:" >&2 && cat "$out" >&2
  echo "--- err:" >&2 && cat "$err" >&2
  exit 1
}

# run STATUS ARGS...: runs the game without DISPLAY, expects the status.
run() {
  local expected=$1 status
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$GAME_BIN" "$@" >"$out" 2>"$err"
  status=$?
  [ "$status" = "$expected" ] || fail "'$*' ended with $status, expected $expected"
}
one_error_line() {
  [ ! -s "$out" ] && [ "$(wc -l <"$err")" = 1 ] && grep -q "^rurmistrz: $1" "$err" ||
    fail "'$2': expected one line 'rurmistrz: $1...' on the error output"
}

for help in --help -h; do
  run 0 $help
  grep -q -- "--scale N" "$out" && grep -q -- "--seed N" "$out" && [ ! -s "$err" ] || fail "$help"
done
for version in --version -V; do
  run 0 $version
  [ "$(cat "$out")" = "Rurmistrz ${GAME_VERSION:?}" ] && [ ! -s "$err" ] || fail "$version"
done

# An answer that cannot be written is an error, said on the error output.
for answer in --help --version; do
  env -u DISPLAY timeout 10 "$GAME_BIN" $answer >/dev/full 2>"$err"
  status=$?
  [ "$status" = 1 ] || fail "'$answer >/dev/full' ended with $status, expected 1"
  [ "$(wc -l <"$err")" = 1 ] && grep -q "^rurmistrz: .*No space left on device" "$err" ||
    fail "'$answer >/dev/full': expected one line saying why on the error output"
done

for bad in "--scale 0" "--scale 5" "--scale x" "--scale" "--seed -1" "--seed 4294967296" \
  "--scale=0" "--seed=" "--scale=2 --scale 2" "--fullscreen" "Players.dat"; do
  run 2 $bad
  one_error_line "" "$bad"
done

# Whatever an argument holds, the error is one line, and no control byte of it
# reaches the terminal.
for bad in $'--bo\ngus' $'\e]0;title\a\e[2J' $'--seed=1\r\n2'; do
  run 2 "$bad"
  one_error_line "" "$(printf %q "$bad")"
  ! LC_ALL=C grep -q '[[:cntrl:]]' "$err" || fail "$(printf %q "$bad"): a control byte was echoed"
done

run 1
one_error_line "nie można otworzyć ekranu" "no DISPLAY"
env DISPLAY=:97 QT_QPA_PLATFORM=xcb timeout 10 "$GAME_BIN" --seed 3 >"$out" 2>"$err"
status=$?
[ "$status" = 1 ] || fail "a display that cannot be opened ended with $status, expected 1"
one_error_line "nie można otworzyć ekranu (DISPLAY=:97)" "DISPLAY=:97"
echo "[cli] passed"
