#!/usr/bin/env bash
# What a change to the stub costs on an ordinary run: the same payload in
# two installers that differ only in their stub, run under Wine in turn
# (alternating, so both see the same machine), launch to setup.exe started.
# Prints medians of the whole run and of the part between the work
# directory's creation and the end of the tar extraction (where every file
# operation is; Wine's start and the window, which vary most, left out),
# their differences in milliseconds and percent, and the median time from
# launch at which each phase ended (as bench_installer.sh names them).
#
# Two payloads: the benchmark tree of bench_installer.sh (16 MiB), and many
# small files (2,000 of 1 KiB in 40 folders), where a cost per file call
# would show.
#
# Mind the resolution: on the shared 2-core machine here two stubs that
# differ in one call (the shell call that starts setup.exe) came out up to
# 30 ms apart on the 16 MiB payload, either way; bench_file_calls.sh sees
# the file layer's own cost per file much closer.
#
#   BEFORE_STUB=/path/to/other/kxstub.exe bench/bench_stub_cost.sh
#   RUNS=15 BEFORE_STUB=... KX_STUB=... bench/bench_stub_cost.sh
set -euo pipefail
runs=${RUNS:-11}
before=${BEFORE_STUB:?"BEFORE_STUB names the stub to compare with (KX_STUB, default this tree's, is the other)"}
source "$(dirname "$0")/wine_run_env.sh"
source "$root/bench/payload_case.sh"

many_files() {  # dir setup.exe
  local dir=$1 i j
  mkdir -p "$dir"
  cp "$2" "$dir/setup.exe"
  printf 'version 6.0.1\r\n' > "$dir/version.txt"
  for ((i = 0; i < 40; i++)); do
    mkdir -p "$dir/d$i"
    for ((j = 0; j < 50; j++)); do head -c 1024 /dev/urandom > "$dir/d$i/f$j.bin"; done
  done
}

# One run: appends its JSON line to $2.
run_one() {
  run_installer "$1" "$work/record.txt" >> "$2"
  remove_made
}

compare() {  # label dir-with-setup-folder
  local label=$1 dir=$2 i
  for which in before after; do
    local stubfile=$before
    [ "$which" = after ] && stubfile=$stub
    "$kxbuild" build --codec gzip --stub "$stubfile" -o "$dir/$which.exe" "$dir/setup" >/dev/null
    : > "$dir/$which.txt"
  done
  for ((i = 0; i < runs; i++)); do
    run_one "$dir/before.exe" "$dir/before.txt"
    run_one "$dir/after.exe" "$dir/after.txt"
  done
  python3 - "$label" "$dir/before.txt" "$dir/after.txt" <<'PY'
import json, statistics, sys
label = sys.argv[1]
runs = [[json.loads(l) for l in open(p)] for p in sys.argv[2:]]
whole = lambda r: r["setup_s"]
files = lambda r: r["marks"]["launch"] - r["marks"]["work_dir"]
for part, f in (("whole run", whole), ("files part", files)):
    b, a = (statistics.median(f(r) for r in rs) for rs in runs)
    print(f"{label:>12} {part:>10}: before {b * 1000:7.0f} ms  after {a * 1000:7.0f} ms  "
          f"difference {(a - b) * 1000:+6.0f} ms ({(a - b) / b * 100:+5.1f} %)")
marks = ["work_dir", "copy", "gunzip", "untar", "launch", "setup"]
for name, rs in zip(("before", "after"), runs):
    print(f"{'':>12} {name:>10}: " + "  ".join(
        f"{m} {statistics.median(r['marks'][m] for r in rs) * 1000:5.0f}" for m in marks))
PY
}

printf 'before: %s\nafter:  %s\n%s runs each, medians\n\n' "$before" "$stub" "$runs"
make_tree "$work/tree/setup" 16 "$setup_exe"
compare "16 MiB tree" "$work/tree"
many_files "$work/many/setup" "$setup_exe"
compare "2,000 files" "$work/many"
