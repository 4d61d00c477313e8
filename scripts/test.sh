#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the host
# tests natively, the Windows tests under Wine inside a virtual display.
# Tests the machine cannot run are named in the closing summary (under CI,
# with CI set, such a test fails instead).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
bash scripts/build.sh

export WINEDEBUG=-all
status=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# ctest's own output, also kept for the summary.
run_ctest() {
  local log=$1
  shift
  "$@" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}
run_ctest "$logs/host" ctest --test-dir build/host --output-on-failure || status=1
# Wine needs a display for window tests; start a private one when there is none.
if [ -z "${DISPLAY:-}" ]; then
  run_ctest "$logs/win" xvfb-run -a ctest --test-dir build/win --output-on-failure || status=1
else
  run_ctest "$logs/win" ctest --test-dir build/win --output-on-failure || status=1
fi
# The payload code's fuzz targets, a short smoke run each.
bash bench/fuzz_run.sh 30 || status=1

skipped=$(bash scripts/ctest_skipped.sh "$logs/host" "$logs/win")
if [ -n "$skipped" ]; then
  echo "skipped (this machine cannot run them; CI must):"
  echo "$skipped" | sed 's/^/  /'
fi
if [ "$status" = 0 ]; then
  [ -n "$skipped" ] && echo "all tests that ran passed, $(echo "$skipped" | wc -l) skipped" \
                    || echo "all tests passed"
else
  echo "tests FAILED"
fi
exit "$status"
