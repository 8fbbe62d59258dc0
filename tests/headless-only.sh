#!/usr/bin/env bash
# The program built without its window (VANTREL_WINDOW=OFF, or no Qt): it
# links no toolkit, has no window program beside it, and at a display says
# that it has no window and runs the station headless.
#   tests/headless-only.sh BUILD_DIR
set -euo pipefail
build=$1
program="$build/vantrel"
if ldd "$program" | grep -q libQt; then
  echo "$program links Qt"
  exit 1
fi
if [ -e "$build/vantrel-window" ]; then
  echo "$build/vantrel-window was built"
  exit 1
fi
drive=$(mktemp -d)
trap 'rm -rf "$drive"' EXIT
status=0
DISPLAY=:99 timeout --preserve-status -s TERM 3 "$program" --drive-c "$drive" --time-scale 60 >"$drive/out" 2>"$drive/err" || status=$?
if ! grep -q "this build has no window" "$drive/err" || ! grep -q " Edit2: " "$drive/out" ||
  [ "$status" != 0 ]; then
  echo "exit code $status; stdout:"
  cat "$drive/out"
  echo "stderr:"
  cat "$drive/err"
  exit 1
fi
echo "headless only: no Qt, no window program, runs headless at a display"
