#!/usr/bin/env bash
# Installs what is missing, builds the station and runs the demo station.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh fonts-wine
cmake --preset default
cmake --build --preset default --target vantrel
exec ./build/vantrel --demo "$@"
