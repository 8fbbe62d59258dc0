#!/usr/bin/env bash
# Makes docs/operator-guide-notepad.png: the operator's guide as the installer
# ships it, opened in Notepad under Wine with English regional settings.
# Needs the Windows build (cmake --preset windows && cmake --build --preset windows).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build-windows
scratch=$(mktemp -d)
trap 'wineserver -k 2> /dev/null || true; rm -rf "$scratch"' EXIT
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all
source tests/windows/wine-prefix.sh
fresh_wine_prefix "$WINEPREFIX"
cp "$build/operator-guide-notepad.txt" "$WINEPREFIX/drive_c/Operator guide.txt"
LC_ALL=en_US.UTF-8 xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
  wine notepad "C:\\Operator guide.txt" > /dev/null 2>&1 &
  wine "$1" screenshot-of Notepad "$2"
  wineserver -k' _ "$build/tests/windows/window_probe.exe" \
  "Z:$(echo "$scratch/guide.bmp" | tr / '\\')"
/usr/bin/python3 scripts/bmp-to-png.py "$scratch/guide.bmp" docs/operator-guide-notepad.png
echo "docs/operator-guide-notepad.png made"
