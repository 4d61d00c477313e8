#!/usr/bin/env bash
# What a change to the file layer costs per file under Wine: the same
# program (bench/file_calls_cost.cpp: 1,000 small files created, written,
# closed and deleted, in folders made and removed) linked once against this
# tree's platform library and once against another's, run in turn; each run
# also times the system's 8-bit calls alone, to show how busy the machine
# is. Prints the medians in microseconds per file.
#
#   BEFORE_LIB=/path/to/other/build/win/platform/libkx_platform.a bench/bench_file_calls.sh
#   RUNS=9 BEFORE_LIB=... bench/bench_file_calls.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
after=$root/build/win/platform/libkx_platform.a
before=${BEFORE_LIB:?"BEFORE_LIB names the other platform library"}
for lib in "$after" "$before"; do
  [ -f "$lib" ] || { echo "no $lib: build it first" >&2; exit 1; }
done
export WINEDEBUG=-all
work=$(mktemp -d "${TMPDIR:-/tmp}/kxbench-calls.XXXXXX")
trap 'rm -rf "$work"' EXIT
for which in before after; do
  lib=$before
  [ "$which" = after ] && lib=$after
  # Each against its own tree's headers: the one beside its library.
  src=$(cd "$(dirname "$lib")/../../.." && pwd)
  i686-w64-mingw32-g++-posix -std=c++17 -O2 -static -I"$src" -o "$work/$which.exe" \
    "$root/bench/file_calls_cost.cpp" "$lib"
  : > "$work/$which.txt"
done
mkdir "$work/files"
folder="Z:${work//\//\\}\\files"
for ((i = 0; i < runs; i++)); do
  for which in before after; do wine "$work/$which.exe" "$folder" >> "$work/$which.txt"; done
done
python3 - "$work/before.txt" "$work/after.txt" <<'PY'
import statistics, sys
b, a = ([list(map(float, l.split())) for l in open(p)] for p in sys.argv[1:])
layer_b, layer_a = statistics.median(r[0] for r in b), statistics.median(r[0] for r in a)
print(f"file layer, before: {layer_b:6.1f} us/file  (8-bit calls alone {statistics.median(r[1] for r in b):6.1f})")
print(f"file layer, after:  {layer_a:6.1f} us/file  (8-bit calls alone {statistics.median(r[1] for r in a):6.1f})")
print(f"difference:         {layer_a - layer_b:+6.1f} us/file ({(layer_a - layer_b) / layer_b * 100:+.1f} %)")
PY
