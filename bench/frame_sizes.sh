#!/usr/bin/env bash
# What cutting a pack into frames (zstd) or blocks (xz) costs in size: the
# folder packed by an older builder (one zstd frame, xz blocks as it wrote
# them) and by this tree's at each frame size, side by side, with each
# pack's bytes over the older builder's. The installers' own sizes follow
# from the packs (the stub and the record are the same for all).
#
#   BEFORE_KXBUILD=old/kxbuild bench/frame_sizes.sh              # Wine's DLLs
#   SOURCE=some/tree SIZES_zstd="4M 8M" SIZES_xz="32M" BEFORE_KXBUILD=... bench/frame_sizes.sh
#
# An older builder comes from a checkout of an older commit (see
# bench/bench_stream.sh's head). Compression at the default levels is slow:
# about 2 minutes a zstd size and 5 an xz size for 550 MB on two cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kxbuild=${KXBUILD:-$root/build/host/tools/kxbuild}
before=${BEFORE_KXBUILD:-$root/build/before-src/build/host/tools/kxbuild}
stub=${KX_STUB:-$root/build/win/app/kxstub.exe}
source_dir=${SOURCE:-/usr/lib/i386-linux-gnu/wine/i386-windows}
for f in "$kxbuild" "$before" "$stub"; do
  [ -f "$f" ] || { echo "no $f" >&2; exit 1; }
done
sizes_zstd=${SIZES_zstd:-"2M 4M 8M 16M 32M"}
sizes_xz=${SIZES_xz:-"8M 16M 32M 64M"}
codecs=${CODECS:-"zstd xz"}
work=$(mktemp -d "${TMPDIR:-/tmp}/kxframes.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The folder as it would ship: the files and a setup.exe.
mkdir -p "$work/setup" && cp -r "$source_dir"/. "$work/setup/" && echo "setup" > "$work/setup/setup.exe"
echo "payload: $(du -sb "$work/setup" | cut -f1) bytes in $(find "$work/setup" -type f | wc -l) files"

since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }

# pack_bytes BUILDER [OPTIONS...]: the folder pack's length, built with them.
pack_bytes() {
  local builder=$1
  shift
  rm -rf "$work/out" "$work/raw"
  "$builder" build --without-setup --stub "$stub" -o "$work/out" "$@" "$work/setup" >/dev/null
  "$builder" extract "$work/out" "$work/raw" >/dev/null
  stat -c %s "$work"/raw/setup.s*
}

printf '%-5s %-10s %12s %9s %8s\n' codec frame pack_bytes x_before build_s
for codec in $codecs; do
  start=$(date +%s.%N)
  base=$(pack_bytes "$before" --codec "$codec")
  printf '%-5s %-10s %12s %9s %8s\n' "$codec" before "$base" 1.0000 \
    "$(since "$start")"
  sizes_var=sizes_$codec
  for size in ${!sizes_var}; do
    start=$(date +%s.%N)
    bytes=$(pack_bytes "$kxbuild" --codec "$codec" --frame-size "$size")
    printf '%-5s %-10s %12s %9s %8s\n' "$codec" "$size" "$bytes" \
      "$(awk -v a="$bytes" -v b="$base" 'BEGIN { printf "%.4f", a / b }')" \
      "$(since "$start")"
  done
done
