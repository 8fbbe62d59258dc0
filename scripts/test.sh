#!/usr/bin/env bash
# Installs what is missing, builds everything (the benchmark too) and runs the tests:
# the regular build with warnings as errors, the same under the address and
# undefined-behaviour sanitizers, the core and app tests under the thread sanitizer, the
# fuzzers for a bounded time, and the core's tests and the program built for
# Windows under Wine. Prints the time of each phase at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# Chromium renders the web snippet and the night report; Wine runs the upload script
# with stand-ins for its tools and the Windows program (its window under Xvfb), built
# with MinGW-w64; clang builds the fuzzers; ccache keeps compiled objects between runs;
# the locales package lets the tests build regional settings with a decimal comma;
# systemd-analyze verifies the installed systemd unit; pyftpdlib is the real FTP
# server that the upload check is tested against; clang-tidy checks the core.
bash scripts/install-deps.sh libgtest-dev libgmock-dev libbenchmark-dev \
  chromium wine xvfb xauth nsis gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix clang libclang-rt-14-dev ccache locales systemd \
  python3-pyftpdlib clang-tidy

# Objects compiled in another clone of the project are taken from ccache too.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

phases=()
phase() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  "$@"
  phases+=("$(printf '%-44s %4d s' "$name" $((SECONDS - start)))")
}
report() {
  echo "=== time of each phase (a phase marked & ran alongside the next ones)"
  printf '%s\n' "${phases[@]}"
  echo "total: $SECONDS s"
}
logs=$(mktemp -d)
declare -A alongside_pids=() alongside_logs=()
# A phase that fails ends the run: the test jobs running alongside are
# stopped with everything they started, and the temporary folder goes.
finish() {
  local status=$? name
  for name in "${!alongside_pids[@]}"; do
    if kill -0 "${alongside_pids[$name]}" 2>/dev/null; then
      echo "=== stopping $name"
      kill -TERM -- "-${alongside_pids[$name]}" 2>/dev/null ||
        kill -TERM "${alongside_pids[$name]}" 2>/dev/null || true
      wait "${alongside_pids[$name]}" 2>/dev/null || true
    fi
  done
  rm -rf "$logs"
  report
  exit "$status"
}
trap finish EXIT

# Test runs that mostly wait (real programs in real time, Wine) go alongside
# the next builds, which run niced so that the tests keep the time they need.
alongside() {
  local name=$1 log
  shift
  log=$(mktemp -d -p "$logs")
  echo "=== $name (alongside what follows; its output comes when it ends)"
  # A process group of its own, so that a failure elsewhere can stop all of it.
  set -m
  (
    start=$SECONDS
    status=0
    "$@" >"$log/output" 2>&1 || status=$?
    echo "$((SECONDS - start))" >"$log/seconds"
    exit "$status"
  ) &
  alongside_pids[$name]=$!
  alongside_logs[$name]=$log
  set +m
}
await() {
  local name=$1 status=0
  wait "${alongside_pids[$name]}" || status=$?
  unset "alongside_pids[$name]"
  echo "=== $name: its output"
  cat "${alongside_logs[$name]}/output"
  phases+=("$(printf '%-44s %4d s' "& $name" "$(cat "${alongside_logs[$name]}/seconds")")")
  return "$status"
}

build() {
  cmake --preset "$1" -DVANTREL_WERROR=ON
  cmake --build --preset "$1"
}
# Niced for the processor and idle for the disk: the station's tests write
# their state through to the disk (fsync), which a build's writes would delay.
build_niced() {
  ionice -c 3 -t nice -n 15 cmake --preset "$1" -DVANTREL_WERROR=ON
  ionice -c 3 -t nice -n 15 cmake --build --preset "$1"
}

phase "build: dev" build dev
alongside "tests: dev" ctest --preset dev
# Wine's tests wait most of their time: they run from here to the end, beside
# everything else.
phase "build: windows" build_niced windows
alongside "tests: windows, under Wine" ctest --preset windows
# Where Qt is missing the program is built to run headless only.
phase "build: headless only" build_niced headless
phase "check: headless only" bash tests/headless-only.sh build-headless
# The 32-bit programs and installer are built and checked, not run: Wine here runs
# 64-bit programs only.
phase "build: windows-x86" build_niced windows-x86
phase "check: windows-x86 system DLLs" bash tests/windows/system-dlls-only.sh build-windows-x86 pei-i386
phase "build: asan" build_niced asan
# The upload check, the stdin reader and the stop signals run on threads.
phase "build: tsan" build_niced tsan
phase "build: fuzz" build_niced fuzz
# The fuzzers run for a fixed time, niced, taking what the other tests leave.
alongside "tests: fuzz" ionice -c 3 -t nice -n 15 ctest --preset fuzz
phase "check: clang-tidy on the core" ionice -c 3 -t nice -n 15 bash scripts/tidy.sh build
await "tests: dev"
phase "tests: asan" ctest --preset asan
phase "tests: tsan" ctest --preset tsan
await "tests: fuzz"
await "tests: windows, under Wine"
