#!/usr/bin/env bash
# Installers of the same files packed with gzip, zstd and xz, side by side:
# installer size, build time, launch to setup.exe started under Wine (median)
# and the installer process's peak memory, against native `gzip -dc | tar -x`
# of the gzip pack and, when makensis is installed, NSIS solid-zlib and
# solid-LZMA installers of the same files (silent, launch to exit).
#
#   bench/bench_codecs.sh                         # the 64 MiB mixed payload
#   MIB=16 RUNS=5 bench/bench_codecs.sh
#   SOURCE=/usr/lib/i386-linux-gnu/wine/i386-windows bench/bench_codecs.sh
#   CODECS="gzip zstd" LEVEL_zstd=19 THREADS_xz=1 bench/bench_codecs.sh
#   NSIS=0 MIB=512 bench/bench_codecs.sh          # only our installers
#
# size_x and time_x are each installer's size and launch-to-setup time over
# the first codec's (gzip's, by default). NSIS has no setup to start: its
# time is launch to exit, its files written.
set -euo pipefail
runs=${RUNS:-3}
codecs=${CODECS:-"gzip zstd xz"}
source "$(dirname "$0")/wine_run_env.sh"

native=$(mktemp -d "$wine_temp/kxcodecs-native.XXXXXX")
extra_scratch+=("$native")

source "$root/bench/payload_case.sh"
files=$work/setup  # packed as setup.stz, setup.szt or setup.sxt
if [ -n "${SOURCE:-}" ]; then
  mkdir -p "$files" && cp -r "$SOURCE"/. "$files/" && cp "$setup_exe" "$files/setup.exe"
else
  make_tree "$files" "${MIB:-64}" "$setup_exe"
fi
echo "payload: $(du -sb "$files" | cut -f1) bytes in $(find "$files" -type f | wc -l) files"

# Launch to setup.exe started and the pack's expansion and extraction
# (seconds, medians of `runs` runs) and the highest peak KiB: "s expand extract kib".
time_installer() {
  run_installer_rounds "$1"
  python3 - "$work/runs.jsonl" <<'PY'
import json, statistics, sys
runs = [json.loads(l) for l in open(sys.argv[1])]
def med(f):
    xs = [v for v in map(f, runs) if v is not None]
    return statistics.median(xs) if xs else float("nan")
m = lambda r, k: r["marks"].get(k)
gap = lambda a, b: lambda r: m(r, b) - m(r, a) if m(r, a) is not None and m(r, b) is not None else None
print("%.3f %.2f %.2f %d" % (med(lambda r: r["setup_s"]), med(gap("gunzip", "untar")),
                             med(gap("untar", "launch")), max(r["peak_kib"] for r in runs)))
PY
}


printf '%-14s %12s %8s %10s %7s %7s %8s %7s %7s\n' installer bytes build_s setup_s expand extract \
  peak_MiB size_x time_x
first_bytes='' first_s=''
for codec in $codecs; do
  options=()
  level_var=LEVEL_$codec threads_var=THREADS_$codec
  [ -n "${!level_var:-}" ] && options+=(--level "${!level_var}")
  [ -n "${!threads_var:-}" ] && options+=(--threads "${!threads_var}")
  start=$(date +%s.%N)
  "$kxbuild" build --codec "$codec" "${options[@]}" --stub "$stub" -o "$work/$codec.exe" \
    "$files" >/dev/null
  build_s=$(echo "$(date +%s.%N) - $start" | bc)
  runs=1 time_installer "$work/$codec.exe" >/dev/null  # warm-up: page cache, Wine
  read -r s expand extract kib < <(time_installer "$work/$codec.exe")
  bytes=$(stat -c %s "$work/$codec.exe")
  [ -n "$first_bytes" ] || { first_bytes=$bytes first_s=$s; }
  printf '%-14s %12s %8.1f %10s %7s %7s %8s %7s %7s\n' "$codec" "$bytes" "$build_s" "$s" \
    "$expand" "$extract" "$((kib / 1024))" "$(ratio "$bytes" "$first_bytes")" "$(ratio "$s" "$first_s")"
done
[ "${NSIS:-1}" != 0 ] || exit 0

# Native: the gzip pack's tar through gzip and tar, into Wine's temp folder.
"$kxbuild" build --codec gzip --stub "$stub" -o "$work/native.exe" "$files" >/dev/null
"$kxbuild" extract "$work/native.exe" "$work/raw" >/dev/null
pack=$(ls "$work"/raw/*.stz)
native_run() {
  rm -rf "$native/x" && mkdir "$native/x" && sync
  local s=$(date +%s.%N); gzip -dc "$pack" | tar -x -C "$native/x"; echo "$(date +%s.%N) - $s" | bc
}
native_run >/dev/null  # warm-up
s=$(printf '%.3f' "$(for ((i = 0; i < runs; i++)); do native_run; done | median)")
printf '%-14s %12s %8s %10s %7s %7s %8s %7s %7s\n' "gzip -dc|tar" "$(stat -c %s "$pack")" - "$s" \
  - - - - "$(ratio "$s" "$first_s")"

if ! command -v makensis >/dev/null && [ "$(id -u)" = 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nsis >/dev/null
fi
if ! command -v makensis >/dev/null; then
  echo "NSIS: no makensis (apt-get install nsis)"
  exit 0
fi
for compressor in zlib lzma; do
  cat > "$work/$compressor.nsi" <<NSI
SetCompressor /SOLID $compressor
OutFile "$work/nsis-$compressor.exe"
SilentInstall silent
RequestExecutionLevel user
Section
  SetOutPath "\$TEMP\\kxcodecs-nsis"
  File /r "$files/*"
SectionEnd
NSI
  start=$(date +%s.%N)
  makensis -V1 "$work/$compressor.nsi" >/dev/null
  build_s=$(echo "$(date +%s.%N) - $start" | bc)
  nsis_run() {
    sync
    local s=$(date +%s.%N); wine "$work/nsis-$compressor.exe" >/dev/null 2>&1
    echo "$(date +%s.%N) - $s" | bc
    rm -rf "$wine_temp/kxcodecs-nsis"
  }
  nsis_run >/dev/null  # warm-up
  s=$(printf '%.3f' "$(for ((i = 0; i < runs; i++)); do nsis_run; done | median)")
  bytes=$(stat -c %s "$work/nsis-$compressor.exe")
  printf '%-14s %12s %8.1f %10s %7s %7s %8s %7s %7s  (to exit)\n' "nsis-$compressor" "$bytes" \
    "$build_s" "$s" - - - "$(ratio "$bytes" "$first_bytes")" "$(ratio "$s" "$first_s")"
done
