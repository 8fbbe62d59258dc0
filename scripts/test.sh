#!/usr/bin/env bash
# Installs what is missing, builds everything (the benchmark too) and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
# Chromium renders the web snippet; Wine runs the upload script with stand-ins for its
# tools, built with MinGW-w64, which also checks that the core builds for Windows.
bash scripts/install-deps.sh chromium wine gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
cmake --preset default
cmake --build --preset default
cmake --preset windows-core
cmake --build --preset windows-core
ctest --preset default
