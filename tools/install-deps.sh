#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested.
# Only what dpkg does not already show as installed is fetched.
set -euo pipefail

build=(g++ cmake make pkg-config qt6-base-dev qt6-qpa-plugins libjpeg62-turbo-dev libpng-dev
       libsdl2-dev libxcb1-dev libxcb-randr0-dev fonts-liberation2 qt6-wayland)
tests=(libgtest-dev xvfb xdotool imagemagick x11-utils x11-xserver-utils openbox clang libclang-rt-14-dev libx11-dev libxi-dev
       fonts-comic-neue dpkg-dev appstream desktop-file-utils lintian mandoc
       sway weston grim jq)

wanted=("${build[@]}")
[ "${1:-}" = "--tests" ] && wanted+=("${tests[@]}")

missing=()
for p in "${wanted[@]}"; do
  dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
