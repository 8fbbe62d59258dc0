#!/usr/bin/env bash
# Installs what is missing, builds everything (the benchmark too) and runs the tests:
# the regular build with warnings as errors, the same under the sanitizers, the
# fuzzers for a bounded time, and the core's tests and the program built for
# Windows under Wine. Prints the time of each phase at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# Chromium renders the web snippet and the night report; Wine runs the upload script
# with stand-ins for its tools and the Windows program (its window under Xvfb), built
# with MinGW-w64; clang builds the fuzzers; ccache keeps compiled objects between runs;
# the locales package lets the tests build regional settings with a decimal comma;
# systemd-analyze verifies the installed systemd unit; pyftpdlib is the real FTP
# server that the upload check is tested against.
bash scripts/install-deps.sh libgtest-dev libgmock-dev libbenchmark-dev \
  chromium wine xvfb xauth nsis gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix clang libclang-rt-14-dev ccache locales systemd \
  python3-pyftpdlib

# Objects compiled in another clone of the project are taken from ccache too.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

phases=()
phase() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  "$@"
  phases+=("$(printf '%-34s %4d s' "$name" $((SECONDS - start)))")
}
report() {
  echo "=== time of each phase"
  printf '%s\n' "${phases[@]}"
  echo "total: $SECONDS s"
}
trap report EXIT

build() {
  cmake --preset "$1" -DVANTREL_WERROR=ON
  cmake --build --preset "$1"
}

phase "build: dev" build dev
phase "tests: dev" ctest --preset dev
phase "build: windows" build windows
phase "tests: windows, under Wine" ctest --preset windows
# The 32-bit programs and installer are built and checked, not run: Wine here runs
# 64-bit programs only.
phase "build: windows-x86" build windows-x86
phase "check: windows-x86 system DLLs" bash tests/windows/system-dlls-only.sh build-windows-x86 pei-i386
phase "build: fuzz" build fuzz
phase "tests: fuzz" ctest --preset fuzz
phase "build: asan" build asan
phase "tests: asan" ctest --preset asan
