#!/usr/bin/env bash
# Unpacks Debian's fonts-wine (Wine's own fonts, "MS Sans Serif" among them)
# into DIR without installing it: one window test puts them into its Wine
# prefix, so that the window is tried with them there and with the system's
# fonts in its place everywhere else.
set -euo pipefail
dir=$1
fonts="$dir/usr/share/wine/fonts"
if ls "$fonts"/*.fon > /dev/null 2>&1; then exit 0; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! apt-get download fonts-wine > /dev/null 2>&1; then
  sudo=""
  if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  apt-get download fonts-wine > /dev/null
fi
mkdir -p "$dir"
dpkg-deb -x fonts-wine_*.deb "$dir"
ls "$fonts"/*.fon > /dev/null
