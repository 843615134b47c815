#!/usr/bin/env bash
# `cmake --install` into a scratch prefix puts every file in its standard
# place, and the desktop entry, the AppStream metadata and the icon are valid.
#   check_install.sh BUILD-DIR SCRATCH-DIR ICON.ico
set -uo pipefail
build=$1
scratch=$2
ico=$3

rm -rf -- "$scratch"
prefix="$scratch/usr"
cmake --install "$build" --prefix "$prefix" >"$scratch.log" 2>&1 || {
  cat "$scratch.log"
  echo "FAIL: cmake --install"
  exit 1
}

failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

launcher="$prefix/bin/rurmistrz"
game="$prefix/libexec/rurmistrz/rurmistrz"
desktop="$prefix/share/applications/org.example.Rurmistrz.desktop"
metainfo="$prefix/share/metainfo/org.example.Rurmistrz.metainfo.xml"
icon="$prefix/share/icons/hicolor/32x32/apps/rurmistrz.png"

for f in "$launcher" "$game" "$desktop" "$metainfo" "$icon"; do
  [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ -x "$launcher" ] && [ "$(head -c 9 "$launcher")" = '#!/bin/sh' ] ||
  fail "bin/rurmistrz is not the launcher"
[ -x "$game" ] && [ "$(head -c 4 "$game" | od -An -c | tr -d ' ')" = '177ELF' ] ||
  fail "the game is not an executable program"

desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Name=Rurmistrz' "$desktop" || fail "desktop entry: Name"
grep -q '^Comment=' "$desktop" && grep -q '^Comment\[pl\]=' "$desktop" ||
  fail "desktop entry: Comment in English and Polish"
grep -qx 'Exec=rurmistrz' "$desktop" || fail "desktop entry: Exec is not the launcher"
grep -qx 'Icon=rurmistrz' "$desktop" || fail "desktop entry: Icon"

appstreamcli validate --no-net "$metainfo" || fail "AppStream metadata does not validate"

if [ -f "$icon" ]; then
  [ "$(identify -format '%m %w %h' "$icon" 2>&1)" = 'PNG 32 32' ] || fail "icon is not a 32x32 PNG"
  # The 32x32 image of the window icon, as ImageMagick decodes it, pixel for
  # pixel (transparent pixels compare by alpha alone).
  frame=$(identify -format '%p %w %h\n' "$ico" | awk '$2 == 32 && $3 == 32 { print $1; exit }')
  if [ -n "$frame" ]; then
    diff <(convert "${ico}[$frame]" -background none -alpha on -channel RGBA txt:- |
             awk 'NR > 1 { print $1, ($4 ~ /#......00/ ? "clear" : $3) }') \
         <(convert "$icon" -alpha on -channel RGBA txt:- |
             awk 'NR > 1 { print $1, ($4 ~ /#......00/ ? "clear" : $3) }') >"$scratch/icon.diff" ||
      fail "icon differs from the 32x32 image of $(basename "$ico") ($(wc -l <"$scratch/icon.diff") lines)"
  fi
fi

if [ $failed -ne 0 ]; then
  echo "$failed install check(s) failed"
  exit 1
fi
echo "install checks passed"
