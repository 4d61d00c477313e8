#!/usr/bin/env bash
# Streamed zstd and xz packs against the path they replace (the pack copied
# into the work directory, expanded into a tar, the tar extracted), side by
# side in one run under Wine: launch to setup.exe for the gzip, zstd and xz
# installers built on an older stub ("before") and on this tree's ("after"),
# the installer process's peak memory, and the work directory's peak disk
# use; then the floor under the streamed installer, measured in the same run:
# a program that only decodes the pack into memory, and one that only writes
# the same files from a tar held in memory (bench/stream_floor.cpp).
#
#   BEFORE_STUB=old/kxstub.exe bench/bench_stream.sh          # Wine's DLLs
#   SOURCE=some/tree RUNS=3 BEFORE_STUB=... bench/bench_stream.sh
#   SMALL=20000 BEFORE_STUB=... bench/bench_stream.sh         # 20,000 small files
#   CODECS="gzip zstd" bench/bench_stream.sh                   # gzip first: time_x
#
# An older stub comes from a checkout of an older commit:
#   git archive COMMIT | tar -x -C build/before-src, then its scripts/build.sh win:kxstub
#
# time_x is each run over the gzip "before" run. floor_x is the zstd and xz
# "after" runs over their floor: the installer's own start-up (launch to its
# work directory) plus the larger of decode and write.
set -euo pipefail
runs=${RUNS:-1}
source "$(dirname "$0")/wine_run_env.sh"
before_stub=${BEFORE_STUB:-$root/build/before-src/build/win/app/kxstub.exe}
for f in "$before_stub" "$floor_exe"; do
  [ -f "$f" ] || { echo "no $f (see the head of $0)" >&2; exit 1; }
done
source "$root/bench/payload_case.sh"

files=$work/setup
if [ -n "${SMALL:-}" ]; then
  # Many small files: 1 to 8 KiB each, 100 to a folder.
  mkdir -p "$files"
  python3 - "$files" "$SMALL" <<'PY'
import os, random, sys
root, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
for i in range(count):
    d = os.path.join(root, "d%03d" % (i // 100))
    os.makedirs(d, exist_ok=True)
    size = rng.randint(1024, 8192)
    text = (b"line %d of file %d\r\n" % (i, i)) * (size // 20 + 1)
    with open(os.path.join(d, "f%05d.txt" % i), "wb") as f:
        f.write(text[:size // 2] + os.urandom(size - size // 2))
PY
else
  source_dir=${SOURCE:-/usr/lib/i386-linux-gnu/wine/i386-windows}
  mkdir -p "$files" && cp -r "$source_dir"/. "$files/"
fi
cp "$setup_exe" "$files/setup.exe"
installed_kib=$(du -sk "$files" | cut -f1)
echo "payload: $(du -sb "$files" | cut -f1) bytes in $(find "$files" -type f | wc -l) files, $installed_kib KiB on disk"

# One timed installer: "setup_s startup_s peak_kib disk_kib", medians of `runs`.
export KX_BENCH_DISK_EVERY_S=0.04  # the disk use is one of this benchmark's figures
time_installer() {
  run_installer_rounds "$1"
  python3 - "$work/runs.jsonl" <<'PY'
import json, statistics, sys
runs = [json.loads(l) for l in open(sys.argv[1])]
med = lambda f: statistics.median(f(r) for r in runs)
print("%.3f %.3f %d %d" % (med(lambda r: r["setup_s"]), med(lambda r: r["marks"]["work_dir"]),
                           max(r["peak_kib"] for r in runs), max(r["disk_kib"] for r in runs)))
PY
}


printf '%-6s %-7s %11s %8s %9s %7s %9s %10s\n' codec stub pack_bytes setup_s startup_s time_x \
  peak_MiB disk_MiB
gzip_before='' largest_pack=0
declare -A after_s after_startup
codecs=${CODECS:-"gzip zstd xz"}
for codec in $codecs; do
  # The packs are made once, on this tree's builder; the older stub gets the
  # same packs, so the two runs differ only in the stub.
  "$kxbuild" build --codec "$codec" --stub "$stub" -o "$work/$codec-after.exe" "$files" >/dev/null
  rm -rf "$work/raw" && "$kxbuild" extract "$work/$codec-after.exe" "$work/raw" >/dev/null
  pack=$(ls "$work"/raw/setup.s*)
  "$kxbuild" build --stub "$before_stub" -o "$work/$codec-before.exe" "$(basename "$pack")=$pack" \
    >/dev/null
  pack_bytes=$(stat -c %s "$pack")
  [ "$pack_bytes" -le "$largest_pack" ] || largest_pack=$pack_bytes
  whiches="before after"
  if [ "$codec" != gzip ]; then
    cp "$pack" "$work/$codec.pack.${pack##*.}"
    # Without the integrity record: what reading a streamed pack for its
    # checksum before any file is written costs.
    "$kxbuild" build --no-record --stub "$stub" -o "$work/$codec-norecord.exe" \
      "$(basename "$pack")=$pack" >/dev/null
    whiches="before after norecord"
  fi
  for which in $whiches; do
    runs=1 time_installer "$work/$codec-$which.exe" >/dev/null  # warm-up: page cache, Wine
    read -r s startup kib disk < <(time_installer "$work/$codec-$which.exe")
    [ -n "$gzip_before" ] || gzip_before=$s
    if [ "$which" = after ]; then after_s[$codec]=$s after_startup[$codec]=$startup; fi
    printf '%-6s %-7s %11s %8s %9s %7s %9s %10s\n' "$codec" "$which" "$pack_bytes" "$s" "$startup" \
      "$(ratio "$s" "$gzip_before")" "$((kib / 1024))" "$((disk / 1024))"
  done
done
echo "installed files: $((installed_kib / 1024)) MiB; with the largest pack: $(((installed_kib + largest_pack / 1024) / 1024)) MiB"

# The floor, in the same run.
write_s=$(floor_write_s "$files")
printf '%-6s %-28s %8s\n' write "files from memory only" "$write_s"
for codec in $codecs; do
  [ "$codec" != gzip ] || continue
  pack=$(ls "$work/$codec".pack.*)
  decode_s=$(floor_decode_s "$pack")
  floor=$(awk -v a="${after_startup[$codec]}" -v d="$decode_s" -v w="$write_s" \
    'BEGIN { printf "%.3f", a + (d > w ? d : w) }')
  printf '%-6s %-28s %8s   floor %s (start-up %s + max)   after/floor %s\n' "$codec" \
    "decode into memory only" "$decode_s" "$floor" "${after_startup[$codec]}" \
    "$(ratio "${after_s[$codec]}" "$floor")"
done
