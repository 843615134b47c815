#!/usr/bin/env bash
# `cmake --install` into a scratch prefix puts every file in its standard
# place, and the desktop entry, the AppStream metadata, the icon, the manual
# page and the copyright file are valid.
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

id=org.example.rurmistrz
launcher="$prefix/games/rurmistrz"
game="$prefix/libexec/rurmistrz/rurmistrz"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
icon="$prefix/share/icons/hicolor/32x32/apps/$id.png"
manual="$prefix/share/man/man6/rurmistrz.6.gz"
doc="$prefix/share/doc/rurmistrz"

for f in "$launcher" "$game" "$desktop" "$metainfo" "$icon" "$manual" "$doc/copyright" \
  "$doc/changelog.gz"; do
  [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ -x "$launcher" ] && [ "$(head -c 9 "$launcher")" = '#!/bin/sh' ] ||
  fail "games/rurmistrz is not the launcher"
[ -x "$game" ] && [ "$(head -c 4 "$game" | od -An -c | tr -d ' ')" = '177ELF' ] ||
  fail "the game is not an executable program"

desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Name=Rurmistrz' "$desktop" || fail "desktop entry: Name"
grep -q '^Comment=' "$desktop" && grep -q '^Comment\[pl\]=' "$desktop" ||
  fail "desktop entry: Comment in English and Polish"
grep -qx 'Exec=rurmistrz' "$desktop" || fail "desktop entry: Exec is not the launcher"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry: Icon is not named as the application"
grep -qx 'StartupWMClass=Rurmistrz' "$desktop" || fail "desktop entry: StartupWMClass"

# Pedantic: the validator's notes count as failures too.
appstreamcli validate --pedantic --no-net "$metainfo" || fail "AppStream metadata does not validate"
appstreamcli validate-tree --pedantic --no-net "$prefix" >"$scratch/tree.log" ||
  { cat "$scratch/tree.log"; fail "the installed tree does not validate"; }
grep -q "<id>$id</id>" "$metainfo" && grep -q "<launchable type=\"desktop-id\">$id.desktop<" "$metainfo" ||
  fail "AppStream id and launchable are not $id"
for tag in project_license developer_name releases content_rating launchable provides; do
  grep -q "<$tag" "$metainfo" || fail "AppStream metadata has no $tag"
done
grep -q '<release version="[0-9.]*" date="[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]"' "$metainfo" ||
  fail "AppStream metadata: the release has no version and date"

# The manual page renders with no warning from either formatter.
page=$(gzip -dc "$manual") || fail "the manual page is not gzip data"
[ "$(head -c 2 "$manual" | od -An -tx1 | tr -d ' ')" = 1f8b ] || fail "manual page not compressed"
grep -q '^\.TH RURMISTRZ 6 ' <<<"$page" || fail "the manual page is not in section 6"
lint=$(mandoc -T lint -W warning <<<"$page" 2>&1) || fail "mandoc -T lint: $lint"
lint=$(groff -ww -man -z <<<"$page" 2>&1)
[ -z "$lint" ] || fail "groff -ww: $lint"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES 'EXIT STATUS'; do
  grep -qx "\.SH \"\?$section\"\?" <<<"$page" || fail "the manual page has no $section"
done

# Debian's machine-readable copyright format: the game under MIT (Expat), the
# embedded fonts under OFL-1.1, each with its licence text.
copyright="$doc/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright: not the machine-readable format"
grep -qx 'Copyright: 2026 Zespół Rurmistrza' "$copyright" || fail "copyright: the game's holder"
for licence in Expat OFL-1.1; do
  [ "$(grep -c "^License: $licence\$" "$copyright")" = 2 ] || fail "copyright: $licence not used and given"
done
grep -q '^ Permission is hereby granted' "$copyright" && grep -q '^ SIL OPEN FONT LICENSE' "$copyright" &&
  grep -q 'Copyright (c) 2012 Red Hat' "$copyright" || fail "copyright: licence texts or font copyright"
[[ "$(gzip -dc "$doc/changelog.gz")" =~ ^rurmistrz\ \([0-9.]+\)\  ]] || fail "changelog"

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

# A launcher icon at every size the desktops ask for, each a picture of that
# size drawn for it: not the 32 x 32 picture scaled up, which would show it as
# blocks (then every 2 x 2 block of the 64 x 64 icon would be one colour).
for size in 16 22 24 48 64 128 256; do
  f="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(identify -format '%m %w %h' "$f" 2>&1)" = "PNG $size $size" ] || fail "no ${size}x${size} PNG icon"
done
sixtyfour="$prefix/share/icons/hicolor/64x64/apps/$id.png"
if [ -f "$sixtyfour" ]; then
  blocky=$(convert "$sixtyfour" -filter point -resize 32x32 -resize 64x64 - |
    compare -metric AE - "$sixtyfour" null: 2>&1)
  [ "${blocky%% *}" -gt 400 ] || fail "the 64x64 icon is the 32x32 one scaled up ($blocky pixels differ)"
fi

if [ $failed -ne 0 ]; then
  echo "$failed install check(s) failed"
  exit 1
fi
echo "install checks passed"
