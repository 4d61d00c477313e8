#!/usr/bin/env bash
# The cost of the integrity record: the real installer under Wine, launch to
# setup.exe started (its record file appears), built from the same packs
# with the record and without it (--no-record), the two runs alternating so
# that both see the same machine. Prints medians, the difference in percent
# (the goal: at most 3 % slower), the same for the part of the run the check
# is in (from the work directory's creation until every pack is copied: the
# scan, the check and the copy; Wine's start and the window, which vary most
# on a shared machine, left out), and what the check sums while copying:
# the bytes summed by CRC-32 ("crc32" packs whole, "crc32-ends" packs at
# their two ends) against all the payload's bytes. The last two columns are
# what a CRC-32 over every byte would add instead, at zlib's speed in the
# installer's build under Wine: why gzip packs are summed at their ends only.
#
#   bench/bench_record.sh                    # 64 and 128 MiB, 5 runs each
#   RUNS=9 SIZES="128" bench/bench_record.sh
set -euo pipefail
runs=${RUNS:-5}
sizes=${SIZES:-"64 128"}
source "$(dirname "$0")/wine_run_env.sh"

source "$root/bench/payload_case.sh"

# What a CRC-32 of every byte would cost instead: zlib's throughput in the
# installer's own build, under Wine.
i686-w64-mingw32-g++ -O2 -static -o "$work/crc_speed.exe" "$root/bench/crc_speed.cpp" -lz
crc_mbs=$(wine "$work/crc_speed.exe" | cut -d' ' -f1)

# One run of installer $1: appends "seconds to setup start, seconds from the
# work directory to every pack copied" to $2. The second leaves out Wine's
# start and the window, which the record cannot touch and which vary most.
run_one() {
  local installer=$1 out=$2 line
  line=$(run_installer "$installer" "$work/record.txt")
  python3 -c 'import json,sys; r = json.loads(sys.argv[1]); m = r["marks"]
print(r["setup_s"], "%.3f" % (m["gunzip"] - m["work_dir"]))' "$line" >> "$out"
}

# "summed of total" bytes: what the record's check runs CRC-32 over.
summed_bytes() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
head = b"@kx-pack-record\nkx-pack-record 2\n"  # the stub holds the bare texts
start = data.index(head) + len(head)
summed = total = 0
for line in data[start:data.index(b"end kx-pack-record\n", start)].decode().splitlines():
    kind, _, length, _ = line.split(" ", 3)
    total += int(length)
    summed += int(length) if kind == "crc32" else min(int(length), 128)
print(summed, total)
PY
}

printf 'stub: %s\nWine prefix: %s\nCRC-32 under Wine: %s MB/s\n\n' "$stub" "$prefix" "$crc_mbs"
printf '%8s %10s | %9s %9s %8s | %9s %9s %8s | %10s %10s | %8s %7s\n' payload installer with_s \
  without_s slower copy_with copy_w/o slower summed_B payload_B full_s full
for mib in $sizes; do
  case=$work/$mib
  make_case "$case" "$mib" "$setup_exe" "$kxbuild" "$stub"
  "$kxbuild" build --no-record --codec gzip --stub "$stub" -o "$case/plain.exe" \
    "$case/setup" "$case/manifest.txt" "$case/KX6" >/dev/null
  "$kxbuild" verify "$case/installer.exe" | grep -q "integrity record: present" \
    || { echo "no integrity record in $case/installer.exe" >&2; exit 1; }
  # Not timed: Wine's services and the page cache warmed for both.
  run_one "$case/installer.exe" "$case/warmup.txt"
  run_one "$case/plain.exe" "$case/warmup.txt"
  # Either goes first in turn, so neither always follows the other.
  for ((r = 0; r < runs; r++)); do
    if ((r % 2 == 0)); then order="installer plain"; else order="plain installer"; fi
    for which in $order; do
      sync; run_one "$case/$which.exe" "$case/$which.txt"
    done
  done
  mv "$case/installer.txt" "$case/with.txt"; mv "$case/plain.txt" "$case/without.txt"
  with_s=$(cut -d' ' -f1 "$case/with.txt" | median)
  without_s=$(cut -d' ' -f1 "$case/without.txt" | median)
  slower=$(awk -v a="$with_s" -v b="$without_s" 'BEGIN { printf "%+.1f%%", (a / b - 1) * 100 }')
  with_min=$(cut -d' ' -f2 "$case/with.txt" | median)
  without_min=$(cut -d' ' -f2 "$case/without.txt" | median)
  slower_min=$(awk -v a="$with_min" -v b="$without_min" 'BEGIN { printf "%+.1f%%", (a / b - 1) * 100 }')
  read -r summed total <<< "$(summed_bytes "$case/installer.exe")"
  # A CRC-32 over every pack byte, at the speed above.
  full_s=$(awk -v b="$total" -v r="$crc_mbs" 'BEGIN { printf "%.3f", b / (r * 1e6) }')
  full=$(awk -v f="$full_s" -v b="$without_s" 'BEGIN { printf "+%.1f%%", f / b * 100 }')
  printf '%5s MiB %9sM | %9.2f %9.2f %8s | %9.2f %9.2f %8s | %10s %10s | %8s %7s\n' "$mib" \
    "$(( $(stat -c %s "$case/installer.exe") / 1048576 ))" "$with_s" "$without_s" "$slower" \
    "$with_min" "$without_min" "$slower_min" "$summed" "$total" "$full_s" "$full"
  [ -z "${VERBOSE:-}" ] || { echo "  with:    $(tr '\n' ',' < "$case/with.txt")"; \
                             echo "  without: $(tr '\n' ',' < "$case/without.txt")"; }
  rm -rf "$case"
done
printf '\n(medians of %s runs each, alternating; seconds: launch to setup.exe started, and\n work directory made to packs copied)\n' "$runs"
