#!/usr/bin/env bash
# clang-tidy's bug-prone and concurrency checks (.clang-tidy) on the core: the
# platform's POSIX side and text helpers, the subsystems and the console.
#   bash scripts/tidy.sh [BUILD_DIR]   (a build with compile_commands.json; default: build)
# Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || {
  echo "no $build/compile_commands.json: configure with cmake --preset dev first" >&2
  exit 1
}
mapfile -t files < <(ls src/platform/*.cpp src/platform/text/*.cpp src/platform/posix/*.cpp \
  src/night/*.cpp src/meteorlog/*.cpp src/publish/*.cpp src/console/*.cpp src/console/*/*.cpp)
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
run-clang-tidy -p "$build" -j 2 -quiet "${files[@]}" > "$output" 2>&1 || status=$?
# run-clang-tidy prints each file's command line; only the findings matter.
grep -E "(warning|error):" -A3 "$output" || true
if [ "$status" != 0 ]; then
  echo "clang-tidy found faults in the core (${#files[@]} files)"
  exit 1
fi
echo "clang-tidy: no finding in the core's ${#files[@]} files"
