#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang + libFuzzer + ASan + UBSan), makes
# their seed corpora with the real tools and runs every target for the given
# number of seconds. Prints executions, coverage and crashes per target and
# exits non-zero when any target crashed or could not run.
#
#   bench/fuzz_run.sh              # 30 s per target, one after the other
#   bench/fuzz_run.sh 600          # the long run
#   JOBS=2 bench/fuzz_run.sh 600   # two targets at a time (no more: 2 cores)
#   TARGETS="untar" bench/fuzz_run.sh 60
#
# The corpus each target grows is kept in build/fuzz/corpus/<target>, so a
# later run starts where the last one ended. Each run's logs and crash inputs
# go to build/fuzz/runs/<time>/. A crash input is replayed with
#   build/fuzz/fuzz_<target> <input>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
jobs=${JOBS:-1}
targets=${TARGETS:-"pack_table untar gunzip unzstd unxz zstd_frames"}
build=$root/build/fuzz
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }

cxx=$(command -v clang++ || command -v clang++-14 || true)
[ -n "$cxx" ] || { echo "no clang++: run scripts/install-deps.sh" >&2; exit 1; }
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
fi
nice -n 10 ninja -C "$build" >"$build/build.log" 2>&1 \
  || { tail -n 30 "$build/build.log" >&2; echo "fuzz: the targets do not build" >&2; exit 1; }
bash "$root/fuzz/make_seeds.sh" "$build/seeds"

run=$build/runs/$(date +%Y%m%d-%H%M%S)
mkdir -p "$run"
# Each target's scratch directory lives on a tmpfs when there is one.
tmp_base=/dev/shm
[ -d "$tmp_base" ] && [ -w "$tmp_base" ] || tmp_base=${TMPDIR:-/tmp}
export KX_FUZZ_TMP
KX_FUZZ_TMP=$(mktemp -d "$tmp_base/kxfuzz-run.XXXXXX")
trap 'rm -rf "$KX_FUZZ_TMP"' EXIT

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target: libFuzzer stops at the first crash and keeps its input.
fuzz_one() {
  local t=$1 dict=()
  mkdir -p "$build/corpus/$t"
  [ -f "$root/fuzz/$t.dict" ] && dict=(-dict="$root/fuzz/$t.dict")
  set +e
  timeout --kill-after=10 $((seconds * 2 + 120)) nice -n 10 "$build/fuzz_$t" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -use_value_profile=1 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$run/$t-" "$build/corpus/$t" "$build/seeds/$t" >"$run/$t.log" 2>&1
  echo $? >"$run/$t.status"
  set -e
}

running=0
for t in $targets; do
  [ -x "$build/fuzz_$t" ] || { echo "no fuzz target $t" >&2; exit 2; }
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait

# Figures from libFuzzer's final statistics and its last status line.
# A run that crashed while loading its corpus has no status line: "-".
figure() { sed -n "s/^stat::$2: *//p" "$run/$1.log" | tail -1 | grep . || echo -; }
status_field() {
  grep -E '^#[0-9]+' "$run/$1.log" | grep -o "$2: [0-9]*" | tail -1 | cut -d' ' -f2 | grep . ||
    echo -
}

failed=0
printf '%-11s %8s %12s %8s %10s %10s %8s %8s\n' target seconds executions exec/s \
  cov_edges features corpus crashes
for t in $targets; do
  crashes=$(find "$run" -maxdepth 1 -name "$t-*" -type f | wc -l)
  status=$(cat "$run/$t.status")
  printf '%-11s %8s %12s %8s %10s %10s %8s %8s\n' "$t" "$seconds" \
    "$(figure "$t" number_of_executed_units)" "$(figure "$t" average_exec_per_sec)" \
    "$(status_field "$t" cov)" "$(status_field "$t" ft)" "$(status_field "$t" corp)" "$crashes"
  if [ "$status" != 0 ] || [ "$crashes" != 0 ]; then
    failed=1
    echo "  $t FAILED (exit $status); log: $run/$t.log" >&2
    find "$run" -maxdepth 1 -name "$t-*" -type f -printf '  input: %p\n' >&2
    grep -m 3 -E '^(==[0-9]+==ERROR|SUMMARY|==kxfuzz==)|runtime error' "$run/$t.log" | sed 's/^/  /' >&2
  fi
done
echo "logs: $run"
[ "$failed" = 0 ] && echo "fuzzing: no crashes" || echo "fuzzing: CRASHES found" >&2
exit "$failed"
