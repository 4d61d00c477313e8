#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the host
# tests natively, the Windows tests under Wine inside a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
bash scripts/build.sh

export WINEDEBUG=-all
status=0
ctest --test-dir build/host --output-on-failure || status=1
# Wine needs a display for window tests; start a private one when there is none.
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a ctest --test-dir build/win --output-on-failure || status=1
else
  ctest --test-dir build/win --output-on-failure || status=1
fi
# The payload code's fuzz targets, a short smoke run each.
bash bench/fuzz_run.sh 30 || status=1
[ "$status" = 0 ] && echo "all tests passed" || echo "tests FAILED"
exit "$status"
