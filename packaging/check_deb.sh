#!/usr/bin/env bash
# The Debian package as a distribution would take it: lintian reports no error
# and no warning (pedantic notes included), and no informational tag beyond the
# two we know and accept; the control fields and the files a game's package
# must carry are there.
#   check_deb.sh BUILD-DIR SCRATCH-DIR
set -uo pipefail
build=$1
scratch=$2

rm -rf -- "$scratch"
mkdir -p -- "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
}
deb=$(ls "$scratch"/rurmistrz_*.deb)

failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# Accepted, with their reasons:
#  hardening-no-bindnow: lazy binding keeps the start quick (Qt has thousands of
#    symbols the game never calls); Debian's default build flags leave it off too.
#  hardening-no-fortify-functions: the build uses CMake's flags; a distribution's
#    build passes its own (dpkg-buildflags) and gets the checked functions.
accepted='^I: rurmistrz: (hardening-no-bindnow|hardening-no-fortify-functions) '
lintian --info --display-experimental --pedantic --fail-on none "$deb" >"$scratch/lintian.log" \
  2>"$scratch/lintian.err" || { cat "$scratch/lintian.err"; fail "lintian could not check the package"; }
cat "$scratch/lintian.log"
unexpected=$(grep -vE "$accepted" "$scratch/lintian.log")
[ -z "$unexpected" ] || fail "lintian: $unexpected"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section is $(field Section)"
[ "$(field Priority)" = optional ] || fail "priority is $(field Priority)"
field Description | sed -n 2p | grep -q 'puzzle game' || fail "the description does not say what the game is"

files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in ./usr/games/rurmistrz ./usr/share/man/man6/rurmistrz.6.gz ./usr/share/doc/rurmistrz/copyright \
  ./usr/share/doc/rurmistrz/changelog.gz; do
  grep -qx -- "$f" <<<"$files" || fail "the package lacks $f"
done
! grep -q '^\./usr/bin/' <<<"$files" || fail "the package puts a program in /usr/bin"

if [ $failed -ne 0 ]; then
  echo "$failed package check(s) failed"
  exit 1
fi
echo "package checks passed"
