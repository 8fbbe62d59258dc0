#!/usr/bin/env bash
# Runs the core's tests built for Windows under Wine, in a Wine prefix of its own.
# Exits 77 (skipped) when Wine or the tests are not there.
set -u
source "$(dirname "$0")/../skip.sh"
tests="$1"
if [ ! -x /usr/bin/wine ] || [ ! -f "$tests" ]; then
  skip "needs /usr/bin/wine and $tests (cmake --preset windows)"
fi
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all
source "$(dirname "$0")/wine-prefix.sh"
fresh_wine_prefix "$WINEPREFIX"
# Two long nights and the power cuts test the station's own rules, the same
# on every system, and take minutes under Wine: the Linux run keeps them.
wine "$tests" --gtest_filter='-ANightWithARestart.*:PublishingTest.AFreshNightForgetsTheMeteorsWaitingToBePublishedAgain:PowerCut.AtEveryChange*'
status=$?
end_wine_prefix
rm -rf "$scratch"
exit $status
