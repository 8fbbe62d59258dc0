#!/usr/bin/env bash
# The headless station's peak memory: runs the headless demo for SECONDS (5)
# and prints its peak resident size (VmHWM) and whether it loaded Qt.
#   bench/headless-memory.sh [PROGRAM] [SECONDS]
set -euo pipefail
program=${1:-build/vantrel} seconds=${2:-5}
demo=$(mktemp -d)
trap 'rm -rf "$demo"' EXIT
"$program" --headless --demo "$demo/station" --time-scale 60 < /dev/null > /dev/null 2>&1 &
pid=$!
sleep "$seconds"
peak=$(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$pid/status")
qt=$(grep -c 'libQt6' "/proc/$pid/maps" || true)
kill -TERM "$pid"
wait "$pid" || true
echo "peak resident size: $peak; Qt libraries mapped: $qt"
