#!/usr/bin/env bash
# Makes docs/night-report.png: runs the headless demo for a while, then has
# Chromium draw the night report it wrote.
#   scripts/night-report-screenshot.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
demo=$(mktemp -d)
trap 'rm -rf "$demo"' EXIT
build/vantrel --headless --demo "$demo/station" --time-scale 120 < /dev/null > /dev/null 2>&1 &
station=$!
sleep "$seconds"
kill -TERM "$station"
wait "$station" || true
report=$(ls "$demo"/station/Vantrel/journal/*.html | head -1)
chromium --headless --no-sandbox --hide-scrollbars --window-size=1000,1500 \
  --screenshot="$PWD/docs/night-report.png" "file://$report" 2> /dev/null
echo "docs/night-report.png from $report"
