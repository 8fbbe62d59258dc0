# Sourced by the test scripts: skip says why a test cannot run here and
# skips it (exit 77); under CI (CI=true) a test that cannot run fails.
skip() {
  if [ "${CI:-}" = true ]; then
    echo "FAILED: CI runs every test, and this one cannot run: $1"
    exit 1
  fi
  echo "skipped: $1"
  exit 77
}
