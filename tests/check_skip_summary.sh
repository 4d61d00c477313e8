#!/usr/bin/env bash
# The closing summary of scripts/test.sh names the tests CTest skipped: a
# tiny CTest project with one skipped and one passing test, its log read by
# the script that test.sh uses.
#   check_skip_summary.sh ROOT SCRATCH
set -euo pipefail
root=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cat > "$scratch/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(skips NONE)
enable_testing()
add_test(NAME cannot_stage_here COMMAND sh -c "exit 77")
set_tests_properties(cannot_stage_here PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 10)
add_test(NAME runs_here COMMAND true)
set_tests_properties(runs_here PROPERTIES TIMEOUT 10)
CMAKE
cmake -S "$scratch" -B "$scratch/build" > /dev/null
ctest --test-dir "$scratch/build" > "$scratch/win" 2>&1 || true
got=$(bash "$root/scripts/ctest_skipped.sh" "$scratch/win")
if [ "$got" != "cannot_stage_here (win)" ]; then
  echo "summary of skipped tests: expected 'cannot_stage_here (win)', got '$got'"
  cat "$scratch/win"
  exit 1
fi
echo "the skipped test is named: $got"
