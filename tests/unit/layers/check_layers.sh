#!/usr/bin/env bash
# Fails on an include that runs up the layers. Each layer may include itself
# and the layers listed for it, nothing else of the game:
#   runtime  <- store, platform <- rules <- draw <- ui <- Rurmistrz.cpp
# (store and platform stand side by side: neither includes the other, and the
# rules, like the store, never include the platform). Only platform/ includes
# the toolkits' headers (Qt, SDL, libjpeg, libpng, xcb, X11, Wayland).
# tools/, tests/ and bench/ stand above the program: they may include any
# layer (what they build, test or measure) and the toolkits; the game's own
# code never includes them.
# Usage: check_layers.sh SOURCE_DIR
set -euo pipefail
root=$(cd "${1:?usage: check_layers.sh SOURCE_DIR}" && pwd)

declare -A may_include=(
  [runtime]="runtime"
  [store]="runtime store"
  [platform]="runtime platform"
  [rules]="runtime store rules"
  [draw]="runtime store platform rules draw"
  [ui]="runtime store platform rules draw ui"
  [program]="runtime store platform rules draw ui"
)
toolkit='^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|SDL2?/.*|SDL[A-Za-z_]*\.h|jpeglib\.h|jerror\.h|png\.h|pngconf\.h|xcb/.*|X11/.*|wayland-.*)$'
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
game_folders='runtime|store|platform|rules|draw|ui|assets|tools|tests|bench'

layer_of() { # a file inside the repository -> its layer
  case $1 in
    Rurmistrz.cpp) echo program ;;
    */*) echo "${1%%/*}" ;;
  esac
}

faults=0
fault() {
  echo "$1:$2: $3" >&2
  faults=$((faults + 1))
}

check_file() { # repository-relative path of a source of a layer
  local file=$1 layer allowed n line target to
  layer=$(layer_of "$file")
  allowed=" ${may_include[$layer]} "
  n=0
  while IFS= read -r line; do
    n=$((n + 1))
    [[ $line =~ $include ]] || continue
    target=${BASH_REMATCH[2]}
    if [[ ${BASH_REMATCH[1]} == '"' && -e $root/$(dirname "$file")/$target ]]; then
      target=$(realpath -m --relative-to="$root" "$root/$(dirname "$file")/$target")
    fi
    if [[ $target =~ ^($game_folders)/ ]]; then
      to=${target%%/*}
      [[ $allowed == *" $to "* ]] || fault "$file" $n "$layer includes $target ($to)"
    elif [[ $target =~ $toolkit && $layer != platform ]]; then
      fault "$file" $n "$layer includes the toolkit header <$target>; only platform/ may"
    fi
  done <"$root/$file"
}

cd "$root"
sources=(Rurmistrz.cpp)
while IFS= read -r f; do
  sources+=("$f")
done < <(find runtime store platform rules draw ui -name '*.cpp' -o -name '*.h' | sort)
for f in "${sources[@]}"; do
  check_file "$f"
done

if ((faults > 0)); then
  echo "$faults include(s) against the layers" >&2
  exit 1
fi
echo "layers hold: ${#sources[@]} sources checked"
