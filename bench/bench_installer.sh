#!/usr/bin/env bash
# The real installer under Wine against the native tools: builds installers
# around a gzip-compressed tar of mixed files (the ".stz" pack, first, with
# the stand-in setup.exe, plus two small plain packs), then times launch to
# setup.exe started (its record file appears) against `gzip -dc | tar -x` of
# the same archive, alternating the two, and prints medians, their ratio,
# the installer process's peak memory and where its time went.
#
# Peak memory is the installer process's own high-water mark (VmHWM), read
# from /proc every few milliseconds while it runs: under Wine the Windows
# process is the Linux process `wine` was started as. wineserver and Wine's
# other services serve every program and are left out. (/usr/bin/time
# would time the run to the installer's exit, not to setup.exe's start.)
#
# An empty payload (setup.exe and a version text only) measures the fixed
# cost: Wine starting the process, the window, ShellExecute and setup.exe's
# own start. "ratio" is the whole launch-to-setup time over native; "ratio-"
# leaves that fixed cost out.
#
# Phases, from the files the run leaves (seconds from launch, medians):
#   start   the work directory exists (Wine start, modules, window creation)
#   scan    setup.stz appears: the window is shown and the whole file scanned
#   copy    setup.tar appears: every pack copied out
#   gunzip  setup.stz is deleted: the tar expanded
#   untar   setup.tar is deleted: the tar extracted
#   setup   setup.exe wrote its record: ShellExecute and setup.exe's start
#
#   bench/bench_installer.sh                # sizes 0 16 128 MiB, 3 runs each
#   RUNS=5 SIZES="0 64" bench/bench_installer.sh
#   VERBOSE=1 bench/bench_installer.sh      # also every run's own figures
set -euo pipefail
runs=${RUNS:-3}
sizes=${SIZES:-"0 16 128"}
source "$(dirname "$0")/wine_run_env.sh"

# Native extraction goes to Wine's temp folder, where the installer writes.
native_root=$(mktemp -d "$wine_temp/kxbench-native.XXXXXX")
extra_scratch+=("$native_root")

source "$root/bench/payload_case.sh"

# One installer run: appends its JSON line to $2.
run_kx() {
  local case=$1 out=$2 line
  line=$(run_installer "$case/installer.exe" "$case/record.txt")
  echo "$line" >> "$out"
  [ -z "${VERBOSE:-}" ] || echo "  run: $line" >&2
}

# One native run: appends its wall seconds to $2.
run_native() {
  local case=$1 out=$2 target=$native_root/x
  rm -rf "$target" && mkdir "$target"
  python3 - "$case/raw/setup.stz" "$target" >> "$out" <<'PY'
import subprocess, sys, time
t = time.monotonic()
subprocess.run(["bash", "-c", 'gzip -dc "$1" | tar -x -C "$2"', "_", *sys.argv[1:]], check=True)
print("%.3f" % (time.monotonic() - t))
PY
}

# Medians of the installer runs: "setup_s peak_MiB start scan copy gunzip untar".
summarise() {
  python3 - "$1" <<'PY'
import json, statistics, sys
runs = [json.loads(l) for l in open(sys.argv[1])]
med = lambda xs: statistics.median(xs) if xs else float("nan")
marks = ["work_dir", "copy", "gunzip", "untar", "launch"]
values = [med([r["setup_s"] for r in runs]), max(r["peak_kib"] for r in runs) / 1024]
values += [med([r["marks"][m] for r in runs if m in r["marks"]]) for m in marks]
print(" ".join("%.2f" % v for v in values))
PY
}


printf 'stub: %s\nWine prefix: %s\n\n' "$stub" "$prefix"
printf '%8s %9s %8s | %8s %8s %6s %6s | %8s | %6s %6s %6s %6s %6s\n' \
  payload installer stz kx_s native_s ratio ratio- peak_MiB start scan copy gunzip untar
fixed=""
for mib in $sizes; do
  case=$work/$mib
  make_case "$case" "$mib" "$setup_exe" "$kxbuild" "$stub"
  # Not timed: starts Wine's services again if they ended while the payload
  # was made, and reads the installer into the page cache as gzip's input is.
  run_kx "$case" "$case/warmup.txt"

  : > "$case/kx.txt"; : > "$case/native.txt"
  # sync first: neither side pays for writing back what the other wrote.
  for ((r = 0; r < runs; r++)); do
    sync; run_kx "$case" "$case/kx.txt"
    sync; run_native "$case" "$case/native.txt"
  done
  read -r kx_s peak end_start end_scan end_copy end_gunzip end_untar <<< "$(summarise "$case/kx.txt")"
  native_s=$(median < "$case/native.txt")
  [ "$mib" = 0 ] && fixed=$kx_s
  ratio=$(awk -v a="$kx_s" -v b="$native_s" 'BEGIN { printf "%.2f", a / b }')
  ratio_less=$(awk -v a="$kx_s" -v f="${fixed:-0}" -v b="$native_s" \
    'BEGIN { printf "%.2f", (a - f) / b }')
  [ "$mib" = 0 ] && ratio_less="-"
  printf '%5s MiB %8sM %7sM | %8s %8s %6s %6s | %8s | %6s %6s %6s %6s %6s\n' "$mib" \
    "$(( $(stat -c %s "$case/installer.exe") / 1048576 ))" \
    "$(( $(stat -c %s "$case/raw/setup.stz") / 1048576 ))" \
    "$kx_s" "$native_s" "$ratio" "$ratio_less" "$peak" \
    "$end_start" "$end_scan" "$end_copy" "$end_gunzip" "$end_untar"
  rm -rf "$case"
done
printf '\n(medians of %s runs; phase columns are seconds from launch at which each ends)\n' "$runs"
