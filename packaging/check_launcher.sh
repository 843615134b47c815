#!/usr/bin/env bash
# The launcher, against a stand-in game that records where and how it was
# started: the data directory is made (mode 700) and entered, odd paths are
# taken literally, and a launcher that cannot find a home starts nothing.
#   check_launcher.sh LAUNCHER SCRATCH-DIR
set -uo pipefail
launcher=$1
scratch=$2

rm -rf -- "$scratch"
prefix="$scratch/pre fix"
mkdir -p -- "$prefix/bin" "$prefix/libexec/rurmistrz"
cp -- "$launcher" "$prefix/bin/rurmistrz"
cat >"$prefix/libexec/rurmistrz/rurmistrz" <<'STUB'
#!/bin/sh
printf '%s\n%s\n' "$PWD" "$#" >"$STUB_REPORT"
STUB
chmod +x "$prefix/bin/rurmistrz" "$prefix/libexec/rurmistrz/rurmistrz"

failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# run NAME EXPECTED-DIR [env assignments...]: runs the launcher from an
# unrelated directory with a clean environment.
run() {
  local name=$1 expected=$2
  shift 2
  local report="$scratch/report-$name"
  rm -f -- "$report"
  (cd "$scratch" && env -i PATH="$PATH" STUB_REPORT="$report" "$@" "$prefix/bin/rurmistrz" a b)
  local rc=$?
  if [ -z "$expected" ]; then
    [ $rc -ne 0 ] || fail "$name: launcher succeeded"
    [ ! -e "$report" ] || fail "$name: the game was started"
    return
  fi
  [ $rc -eq 0 ] || fail "$name: exit status $rc"
  [ -f "$report" ] || { fail "$name: the game was not started"; return; }
  [ "$(sed -n 1p "$report")" = "$expected" ] || fail "$name: started in $(sed -n 1p "$report")"
  [ "$(sed -n 2p "$report")" = 0 ] || fail "$name: the game got arguments"
}

mode_of() { stat -c %a -- "$1"; }

home="$scratch/home of player"
mkdir -p -- "$home"
run default "$home/.local/share/rurmistrz" HOME="$home"
[ "$(mode_of "$home/.local/share/rurmistrz")" = 700 ] || fail "default: data directory not mode 700"

odd="$scratch/data \$(touch injected) *"
run xdg "$odd/rurmistrz" HOME="$home" XDG_DATA_HOME="$odd"
[ "$(mode_of "$odd/rurmistrz")" = 700 ] || fail "xdg: data directory not mode 700"
[ ! -e "$scratch/injected" ] || fail "xdg: the path was evaluated"

# A relative XDG_DATA_HOME is invalid; the default applies.
run relative "$home/.local/share/rurmistrz" HOME="$home" XDG_DATA_HOME="relative/dir"
[ ! -e "$scratch/relative" ] || fail "relative: a relative data home was used"

# A data directory the player made himself is used as it is.
mine="$scratch/mine"
mkdir -p -- "$mine" && mkdir -m 755 -- "$mine/rurmistrz"
run existing "$mine/rurmistrz" HOME="$home" XDG_DATA_HOME="$mine"
[ "$(mode_of "$mine/rurmistrz")" = 755 ] || fail "existing: mode of an existing directory changed"

# A link to the launcher (as from /usr/games) still finds the game.
mkdir -p -- "$scratch/links"
ln -s -- "$prefix/bin/rurmistrz" "$scratch/links/rurmistrz"
rm -f -- "$scratch/report-link"
(cd "$scratch" && env -i PATH="$PATH" STUB_REPORT="$scratch/report-link" HOME="$home" \
  "$scratch/links/rurmistrz") || fail "link: exit status $?"
[ "$(sed -n 1p "$scratch/report-link" 2>/dev/null)" = "$home/.local/share/rurmistrz" ] ||
  fail "link: game not started in the data directory"

run nohome "" 2>/dev/null
blocked="$scratch/blocked"
mkdir -p -- "$blocked" && : >"$blocked/rurmistrz"
run notadir "" HOME="$home" XDG_DATA_HOME="$blocked" 2>/dev/null

if [ $failed -ne 0 ]; then
  echo "$failed launcher check(s) failed"
  exit 1
fi
echo "launcher checks passed"
