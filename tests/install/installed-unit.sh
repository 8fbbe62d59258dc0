#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the systemd user unit
# there: it starts the program of that prefix, and systemd-analyze verifies it.
#   installed-unit.sh BUILD_DIR
set -u
source "$(dirname "$0")/../skip.sh"
build=$1
command -v systemd-analyze > /dev/null || skip "needs systemd-analyze"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null || exit 1
unit="$prefix/lib/systemd/user/vantrel.service"
grep -qx "ExecStart=$prefix/bin/vantrel --headless" "$unit" ||
  { echo "FAILED: $(grep ExecStart "$unit") does not start $prefix/bin/vantrel"; exit 1; }
systemd-analyze verify "$unit" || { echo "FAILED: systemd-analyze verify"; exit 1; }
echo "passed: the unit starts $prefix/bin/vantrel"
