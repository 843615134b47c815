#!/usr/bin/env bash
# The launcher, against a stand-in game that records where and how it was
# started: the data directory is made (mode 700) and entered, the command line
# goes on to the game, odd paths are taken literally, and a launcher that
# cannot find a home starts nothing.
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
printf '%s\n%s\n' "$PWD" "$*" >"$STUB_REPORT"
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
  (cd "$scratch" && env -i PATH="$PATH" STUB_REPORT="$report" "$@" "$prefix/bin/rurmistrz" --seed 7)
  local rc=$?
  if [ -z "$expected" ]; then
    [ $rc -ne 0 ] || fail "$name: launcher succeeded"
    [ ! -e "$report" ] || fail "$name: the game was started"
    return
  fi
  [ $rc -eq 0 ] || fail "$name: exit status $rc"
  [ -f "$report" ] || { fail "$name: the game was not started"; return; }
  [ "$(sed -n 1p "$report")" = "$expected" ] || fail "$name: started in $(sed -n 1p "$report")"
  [ "$(sed -n 2p "$report")" = "--seed 7" ] || fail "$name: the game got '$(sed -n 2p "$report")'"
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

# Started by a relative path, from the launcher's own directory or above it:
# the launcher finds the game before it enters the data directory.
started_relative() {  # name start-dir command...
  local name=$1 start=$2
  shift 2
  local report="$scratch/report-$name"
  rm -f -- "$report"
  (cd "$start" && env -i PATH="${RELATIVE_PATH:-$PATH}" STUB_REPORT="$report" HOME="$home" \
    "$@" --seed 7) || fail "$name: exit status $?"
  [ "$(sed -n 1p "$report" 2>/dev/null)" = "$home/.local/share/rurmistrz" ] ||
    fail "$name: game not started in the data directory"
  [ "$(sed -n 2p "$report" 2>/dev/null)" = "--seed 7" ] || fail "$name: the command line was lost"
}
started_relative dot-slash "$prefix/bin" ./rurmistrz
started_relative sh "$prefix/bin" sh rurmistrz
started_relative subdirectory "$prefix" bin/rurmistrz
started_relative link "$scratch" links/rurmistrz
RELATIVE_PATH=".:$PATH" started_relative path-dot "$prefix/bin" rurmistrz

# A launcher whose game is gone says so, rather than the shell's bare 127.
mkdir -p -- "$scratch/lone/bin"
cp -- "$prefix/bin/rurmistrz" "$scratch/lone/bin/"
lone_err=$( (cd "$scratch/lone/bin" && env -i PATH="$PATH" HOME="$home" ./rurmistrz) 2>&1)
lone_rc=$?
[ $lone_rc -eq 1 ] || fail "lone: exit status $lone_rc"
case $lone_err in
  *"rurmistrz: the game is missing: $scratch/lone/"*) ;;
  *) fail "lone: no reason on stderr: $lone_err" ;;
esac

run nohome "" 2>/dev/null
blocked="$scratch/blocked"
mkdir -p -- "$blocked" && : >"$blocked/rurmistrz"
run notadir "" HOME="$home" XDG_DATA_HOME="$blocked" 2>/dev/null

# A relative HOME is refused like a relative XDG_DATA_HOME, and no cd follows
# CDPATH: with HOME=player and CDPATH pointing at another tree that has a
# player/.local/share/rurmistrz, the game must not start there.
elsewhere="$scratch/elsewhere"
mkdir -p -- "$elsewhere/player/.local/share/rurmistrz"
run relative-home "" HOME="player" CDPATH="$elsewhere" 2>/dev/null
[ ! -e "$scratch/player" ] || fail "relative-home: a relative home was made"
run relative-home-xdg "$odd/rurmistrz" HOME="player" XDG_DATA_HOME="$odd"
run cdpath "$home/.local/share/rurmistrz" HOME="$home" CDPATH="$elsewhere:."
[ -z "$(cd "$scratch" && env -i PATH="$PATH" STUB_REPORT=/dev/null HOME="$home" CDPATH="$elsewhere" \
  "$prefix/bin/rurmistrz")" ] || fail "cdpath: the launcher printed a directory"

# A launcher that cannot prepare the data directory tells the player in the
# first dialog tool there is, besides stderr. Each stand-in records its
# arguments; the PATH holds only the tools the launcher needs and the
# stand-ins of the case.
tools="$scratch/tools"
mkdir -p -- "$tools"
for tool in mkdir readlink dirname sed; do ln -sf -- "$(command -v "$tool")" "$tools/$tool"; done
dialog_case() {  # name expected-tool display tools-present...
  local name=$1 expected=$2 display=$3
  shift 3
  local stubs="$scratch/stubs-$name" said="$scratch/said-$name"
  rm -rf -- "$stubs" "$said" && mkdir -p -- "$stubs"
  local tool
  for tool in "$@"; do
    printf '#!/bin/sh\nprintf "%%s\\n" "%s" "$@" >"%s"\n' "$tool" "$said" >"$stubs/$tool"
    chmod +x -- "$stubs/$tool"
  done
  local stderr
  if stderr=$(cd "$scratch" && env -i PATH="$stubs:$tools" STUB_REPORT=/dev/null HOME="$home" \
    XDG_DATA_HOME="$blocked" ${display:+DISPLAY=$display} /bin/sh "$prefix/bin/rurmistrz" 2>&1); then
    fail "$name: launcher succeeded"
  fi
  case $stderr in
    *"cannot make the data directory $blocked/rurmistrz"*) ;;
    *) fail "$name: no reason on stderr: $stderr" ;;
  esac
  if [ -z "$expected" ]; then
    [ ! -e "$said" ] || fail "$name: a dialog was shown: $(cat "$said")"
    return
  fi
  [ "$(head -1 "$said" 2>/dev/null)" = "$expected" ] ||
    fail "$name: expected $expected, got $(head -1 "$said" 2>/dev/null)"
  grep -q "cannot make the data directory $blocked/rurmistrz" "$said" ||
    fail "$name: the dialog does not say why"
}
dialog_case zenity zenity :0 zenity kdialog xmessage notify-send
dialog_case kdialog kdialog :0 kdialog xmessage notify-send
dialog_case xmessage xmessage :0 xmessage notify-send
dialog_case notify-send notify-send :0 notify-send
dialog_case none "" :0
dialog_case no-display "" "" zenity xmessage

if [ $failed -ne 0 ]; then
  echo "$failed launcher check(s) failed"
  exit 1
fi
echo "launcher checks passed"
