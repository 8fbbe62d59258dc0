#!/usr/bin/env bash
# Installs what is missing, builds everything (the benchmark too) and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
