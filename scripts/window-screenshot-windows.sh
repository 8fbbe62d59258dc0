#!/usr/bin/env bash
# Makes docs/window-windows.png: the Windows program's demo under Wine, with
# Wine's own fonts and Hungarian regional settings, drawn by the window
# probe once a few meteors are in; and docs/operator-guide-notepad.png: the
# operator's guide as the installer ships it, in Notepad with English
# regional settings.
# Needs the Windows build (cmake --preset windows && cmake --build --preset windows).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build-windows
scratch=$(mktemp -d)
trap 'wineserver -k 2> /dev/null || true; rm -rf "$scratch"' EXIT
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all
source tests/windows/wine-prefix.sh
fresh_wine_prefix "$WINEPREFIX"
bash scripts/unpack-wine-fonts.sh "$build/wine-fonts"
cp "$build"/wine-fonts/usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"
mkdir -p "$scratch/demo"
demo="Z:$(echo "$scratch/demo" | tr / '\\')"
# A first window warms Wine's desktop up.
timeout -s KILL 20 xvfb-run -a -s "-screen 0 1024x800x24" wine "$build/Vantrel.exe" --demo "$demo" \
  > /dev/null 2>&1 || true
wineserver -k 2> /dev/null || true
rm -rf "$scratch/demo" && mkdir -p "$scratch/demo"
LC_ALL=hu_HU.UTF-8 xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
  wine "$1" --demo "$2" --time-scale 60 > /dev/null 2>&1 &
  wine "$3" "$2" screenshot "$4"
  wait' _ "$build/Vantrel.exe" "$demo" "$build/tests/windows/window_probe.exe" \
  "Z:$(echo "$scratch/window.bmp" | tr / '\\')"
/usr/bin/python3 scripts/bmp-to-png.py "$scratch/window.bmp" docs/window-windows.png
echo "docs/window-windows.png made"
cp "$build/operator-guide-notepad.txt" "$WINEPREFIX/drive_c/Operator guide.txt"
LC_ALL=en_US.UTF-8 xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
  wine notepad "C:\\Operator guide.txt" > /dev/null 2>&1 &
  wine "$1" screenshot-of Notepad "$2"
  wineserver -k' _ "$build/tests/windows/window_probe.exe" \
  "Z:$(echo "$scratch/guide.bmp" | tr / '\\')"
/usr/bin/python3 scripts/bmp-to-png.py "$scratch/guide.bmp" docs/operator-guide-notepad.png
echo "docs/operator-guide-notepad.png made"
