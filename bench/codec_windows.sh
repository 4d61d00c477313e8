#!/usr/bin/env bash
# Why the installer grants zstd a 2^25-byte window and xz a 64 MiB dictionary
# (archive/codec_caps.h): compresses one tar of real program files, sorted by
# name as the builder writes it, at several windows, and prints the size, the
# compression time, and the time and peak memory of expanding it.
#
#   bench/codec_windows.sh                  # Wine's 32-bit DLLs, about 550 MB
#   SOURCE=dir LEVEL=19 XZ_PRESET=9 bench/codec_windows.sh
set -euo pipefail
source_dir=${SOURCE:-/usr/lib/i386-linux-gnu/wine/i386-windows}
level=${LEVEL:-12}
preset=${XZ_PRESET:-3}
[ -d "$source_dir" ] || { echo "no folder $source_dir" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kxwindows.XXXXXX")
trap 'rm -rf "$work"' EXIT
tar -C "$(dirname "$source_dir")" --sort=name --owner=0 --group=0 --mtime=@0 \
  -cf "$work/in.tar" "$(basename "$source_dir")"
echo "input: $(stat -c %s "$work/in.tar") bytes of tar from $source_dir"

# "seconds KB" of one command: wall time and peak resident memory.
measure() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1; }

printf '%-6s %-12s %12s %10s %10s %12s\n' codec window bytes pack_s unpack_s unpack_MB
for log in 23 24 25 26 27; do
  read -r ps _ < <(measure zstd -q -f -T1 "-$level" --long=$log "$work/in.tar" -o "$work/z")
  read -r us um < <(measure zstd -q -d -c --long=$log "$work/z")
  printf '%-6s %-12s %12s %10s %10s %12s\n' zstd "2^$log" "$(stat -c %s "$work/z")" "$ps" "$us" \
    "$((um / 1024))"
done
for mib in 8 16 32 64; do
  read -r ps _ < <(measure sh -c "xz -q -T1 --lzma2=preset=$preset,dict=${mib}MiB \
    -c '$work/in.tar' > '$work/x'")
  read -r us um < <(measure xz -q -d -c "$work/x")
  printf '%-6s %-12s %12s %10s %10s %12s\n' xz "${mib} MiB" "$(stat -c %s "$work/x")" "$ps" "$us" \
    "$((um / 1024))"
done
