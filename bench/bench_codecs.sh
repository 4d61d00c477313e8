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
#   CODECS="gzip zstd" LEVEL_zstd=19 bench/bench_codecs.sh
set -euo pipefail
runs=${RUNS:-3}
codecs=${CODECS:-"gzip zstd xz"}
source "$(dirname "$0")/wine_run_env.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kxcodecs.XXXXXX")
native=$(mktemp -d "$wine_temp/kxcodecs-native.XXXXXX")
made=$work/made.txt
: > "$made"
cleanup() {
  exec 9>&-  # the idle cmd.exe reads end of input and ends
  while read -r d; do [ -n "$d" ] && rm -rf -- "$d"; done < "$made"
  rm -rf "$work" "$native"
}
trap cleanup EXIT
# Wine's services stay up for the whole benchmark (see bench_installer.sh).
mkfifo "$work/keep-wine-up"
wine cmd.exe < "$work/keep-wine-up" >/dev/null 2>&1 &
exec 9> "$work/keep-wine-up"

source "$root/bench/payload_case.sh"
files=$work/setup  # packed as setup.stz, setup.szt or setup.sxt
if [ -n "${SOURCE:-}" ]; then
  mkdir -p "$files" && cp -r "$SOURCE"/. "$files/" && cp "$setup_exe" "$files/setup.exe"
else
  make_tree "$files" "${MIB:-64}" "$setup_exe"
fi
echo "payload: $(du -sb "$files" | cut -f1) bytes in $(find "$files" -type f | wc -l) files"

median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.3f\n", v[int((NR + 1) / 2)] }'; }

# Launch to setup.exe started, seconds, and peak KiB, of `runs` runs: "s kib".
time_installer() {
  local exe=$1 i line
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/record.txt"
    line=$(python3 "$root/bench/installer_run.py" "$exe" "$wine_temp" "$work/record.txt")
    python3 -c 'import json,sys; r=json.loads(sys.argv[1]); print(r["work_dir"] or "", file=open(sys.argv[2], "a")); print(r["setup_s"], r["peak_kib"])' \
      "$line" "$made"
  done | sort -n | awk '{ s[NR] = $1; if ($2 > k) k = $2 } END { print s[int((NR + 1) / 2)], k }'
}

printf '%-14s %12s %8s %10s %10s\n' installer bytes build_s setup_s peak_MiB
for codec in $codecs; do
  level_var=LEVEL_$codec
  level=()
  [ -n "${!level_var:-}" ] && level=(--level "${!level_var}")
  start=$(date +%s.%N)
  "$kxbuild" build --codec "$codec" "${level[@]}" --stub "$stub" -o "$work/$codec.exe" \
    "$files" >/dev/null
  build_s=$(echo "$(date +%s.%N) - $start" | bc)
  runs=1 time_installer "$work/$codec.exe" >/dev/null  # warm-up: page cache, Wine
  read -r s kib < <(time_installer "$work/$codec.exe")
  printf '%-14s %12s %8.1f %10s %10s\n' "$codec" "$(stat -c %s "$work/$codec.exe")" "$build_s" "$s" \
    "$((kib / 1024))"
done

# Native: the gzip pack's tar through gzip and tar, into Wine's temp folder.
"$kxbuild" build --codec gzip --stub "$stub" -o "$work/native.exe" "$files" >/dev/null
"$kxbuild" extract "$work/native.exe" "$work/raw" >/dev/null
pack=$(ls "$work"/raw/*.stz)
for ((i = 0; i < runs; i++)); do
  rm -rf "$native/x" && mkdir "$native/x"
  s=$(date +%s.%N); gzip -dc "$pack" | tar -x -C "$native/x"; echo "$(date +%s.%N) - $s" | bc
done | median | xargs printf '%-14s %12s %8s %10s\n' "gzip -dc|tar" "$(stat -c %s "$pack")" -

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
  makensis -V1 "$work/$compressor.nsi" >/dev/null
  for ((i = 0; i < runs; i++)); do
    s=$(date +%s.%N); wine "$work/nsis-$compressor.exe" >/dev/null 2>&1
    echo "$(date +%s.%N) - $s" | bc
    rm -rf "$wine_temp/kxcodecs-nsis"
  done | median | xargs printf '%-14s %12s %8s %10s  (to exit)\n' "nsis-$compressor" \
    "$(stat -c %s "$work/nsis-$compressor.exe")" -
done
