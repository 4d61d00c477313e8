#!/usr/bin/env bash
# Line and branch coverage of the fuzzed code by what the fuzz runs found:
# replays the seeds and the grown corpora (build/fuzz/corpus/<target>, from
# bench/fuzz_run.sh) once through a coverage build of the same targets and
# prints llvm-cov's report for the files under test.
#
#   bench/fuzz_coverage.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz-cov
corpora=$root/build/fuzz
llvm=/usr/lib/llvm-14/bin
targets="pack_table untar gunzip"
[ -x "$llvm/llvm-cov" ] || { echo "no llvm-cov: run scripts/install-deps.sh" >&2; exit 1; }
[ -d "$corpora/seeds" ] || { echo "no seeds: run bench/fuzz_run.sh first" >&2; exit 1; }

cxx=$(command -v clang++ || command -v clang++-14)
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DKX_FUZZ_COVERAGE=ON \
    >/dev/null
fi
nice -n 10 ninja -C "$build" >"$build/build.log" 2>&1 \
  || { tail -n 30 "$build/build.log" >&2; echo "fuzz: the coverage build failed" >&2; exit 1; }

tmp_base=/dev/shm
[ -d "$tmp_base" ] && [ -w "$tmp_base" ] || tmp_base=${TMPDIR:-/tmp}
export KX_FUZZ_TMP
KX_FUZZ_TMP=$(mktemp -d "$tmp_base/kxfuzz-cov.XXXXXX")
trap 'rm -rf "$KX_FUZZ_TMP"' EXIT

objects=()
for t in $targets; do
  dirs=("$corpora/seeds/$t")
  [ -d "$corpora/corpus/$t" ] && dirs+=("$corpora/corpus/$t")
  LLVM_PROFILE_FILE=$KX_FUZZ_TMP/$t.profraw nice -n 10 "$build/fuzz_$t" -runs=0 "${dirs[@]}" \
    >"$KX_FUZZ_TMP/$t.log" 2>&1 || { tail -20 "$KX_FUZZ_TMP/$t.log" >&2; exit 1; }
  echo "$t: replayed $(find "${dirs[@]}" -type f | wc -l) inputs"
  objects+=(-object "$build/fuzz_$t")
done
"$llvm/llvm-profdata" merge -o "$KX_FUZZ_TMP/all.profdata" "$KX_FUZZ_TMP"/*.profraw
"$llvm/llvm-cov" report "${objects[@]:1}" -instr-profile="$KX_FUZZ_TMP/all.profdata" \
  "$root/platform/file_io.cpp" "$root/platform/file_io_posix.cpp" "$root/platform/new_file.cpp" \
  "$root/platform/safe_path.cpp" \
  "$root/core/pe_headers.cpp" "$root/core/pack_locator.cpp" "$root/core/pack_scan.cpp" "$root/archive/gunzip.cpp" \
  "$root/archive/tar_reader.cpp" "$root/archive/untar.cpp"
