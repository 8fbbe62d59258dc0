#!/usr/bin/env bash
# Installs what is missing, builds everything (the benchmark too) and runs the tests:
# the regular build with warnings as errors, the same under the sanitizers, and the
# core's tests built for Windows under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
# Chromium renders the web snippet and the night report; Wine runs the upload script
# with stand-ins for its tools and the Windows program (its window under Xvfb), built
# with MinGW-w64.
bash scripts/install-deps.sh libgtest-dev libgmock-dev libbenchmark-dev \
  chromium wine xvfb xauth nsis gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix

cmake --preset dev -DVANTREL_WERROR=ON
cmake --build --preset dev
cmake --preset windows -DVANTREL_WERROR=ON
cmake --build --preset windows
# The 32-bit programs and installer are built and checked, not run: Wine here runs
# 64-bit programs only.
cmake --preset windows-x86 -DVANTREL_WERROR=ON
cmake --build --preset windows-x86
bash tests/windows/system-dlls-only.sh build-windows-x86 pei-i386
cmake --preset asan -DVANTREL_WERROR=ON
cmake --build --preset asan

ctest --preset dev
ctest --preset windows
ctest --preset asan
