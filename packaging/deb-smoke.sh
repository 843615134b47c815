#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine, starts the installed
# launcher under a private X server from an unrelated directory, checks that
# the game's files appear in the player's data directory (and nowhere else),
# and removes the package again. Changes the system: run it as root on a
# machine where installing and removing "rurmistrz" is fine.
#   packaging/deb-smoke.sh BUILD-DIR
set -euo pipefail
build=$(cd "$1" && pwd)
# shellcheck source=../tests/e2e/lib/x11.sh
source "$(dirname "$0")/../tests/e2e/lib/x11.sh"

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/rurmistrz_*.deb | head -1)
echo "package: $deb"

scratch=$(mktemp -d)
game_pid=""
cleanup() {
  stop_pid "$game_pid"
  dpkg -s rurmistrz >/dev/null 2>&1 && dpkg -r rurmistrz >/dev/null || true
  rm -rf "$scratch"
}
at_exit cleanup

dpkg -i "$deb" || apt-get install -f -y
PATH=$PATH:/usr/games
[ "$(command -v rurmistrz)" = /usr/games/rurmistrz ] || { echo "FAIL: rurmistrz not on PATH"; exit 1; }
# Started as the menu starts it: the desktop entry's command.
command=$(sed -n 's/^Exec=//p' /usr/share/applications/org.example.rurmistrz.desktop)
[ -n "$command" ] || { echo "FAIL: the desktop entry has no command"; exit 1; }
man -l /usr/share/man/man6/rurmistrz.6.gz 2>&1 >/dev/null | grep . && { echo "FAIL: man warns"; exit 1; }

x11_start 1024 768

home="$scratch/home"
mkdir -p "$home" "$scratch/elsewhere"
(cd "$scratch/elsewhere" && env -i PATH=/usr/bin:/bin:/usr/games HOME="$home" DISPLAY="$DISPLAY" \
  SDL_AUDIODRIVER=dummy $command >"$scratch/game.log" 2>&1) &
game_pid=$!

data="$home/.local/share/rurmistrz"
for _ in $(seq 100); do
  [ -s "$data/Players.dat" ] && [ -s "$data/Start.ini" ] && break
  sleep 0.2
done
status=0
[ "$(stat -c %s "$data/Players.dat" 2>/dev/null)" = 200 ] || { echo "FAIL: no Players.dat"; status=1; }
grep -qxE -- '-?[0-9]+' <(tr -d '\r' <"$data/Start.ini") && [ "$(wc -l <"$data/Start.ini")" = 2 ] ||
  { echo "FAIL: Start.ini is not two numbers"; status=1; }
[ "$(stat -c %a "$data")" = 700 ] || { echo "FAIL: data directory is not mode 700"; status=1; }
[ -z "$(ls -A "$scratch/elsewhere")" ] || { echo "FAIL: files written in the current directory"; status=1; }
xdotool search --onlyvisible --class Rurmistrz >/dev/null 2>&1 ||
  { echo "FAIL: no window shown"; status=1; }
ls -la "$data"
stop_pid "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""

dpkg -r rurmistrz
[ ! -e /usr/games/rurmistrz ] && [ ! -e /usr/libexec/rurmistrz ] ||
  { echo "FAIL: files left after removal"; status=1; }
[ $status -eq 0 ] && echo "package installs, starts and removes cleanly"
exit $status
