#!/usr/bin/env bash
# Prints the tests that CTest's output logs (the arguments) show as skipped,
# one per line: "<name> (<log's tree>)".
set -euo pipefail
for log in "$@"; do
  # CTest lists them after its summary: "<tab> 45 - name (Skipped)".
  sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)[[:space:]]*$/\1/p' "$log" |
    sed "s|\$| ($(basename "$log"))|"
done
