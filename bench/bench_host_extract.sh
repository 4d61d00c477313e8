#!/usr/bin/env bash
# Host-side extraction through the installer's payload code against the
# native tools: builds an installer around a gzip-compressed tar of mixed
# files (one ".stz" pack plus two small plain packs), then times
# `kxbuild extract --expand` against `gzip -dc | tar -x` of the same archive,
# alternating the two, and reports wall-time medians, their ratio and the
# peak memory of both. Peak memory is shown for several payload sizes: it
# must not grow with them.
#
#   bench/bench_host_extract.sh            # 64 MiB timed, 16 and 128 MiB for memory
#   RUNS=9 SIZES="64" bench/bench_host_extract.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kxbuild=${KXBUILD:-$root/build/host/tools/kxbuild}
runs=${RUNS:-5}
timed_size=${TIMED_SIZE:-64}
sizes=${SIZES:-"16 64 128"}
[ -x "$kxbuild" ] || { echo "no kxbuild at $kxbuild: run scripts/build.sh first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kxbench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The product's stub when it is built, else a tiny program that carries the
# stub's version information (the builder takes no other program as a
# stub); a tiny program of its own stands in for setup.exe.
printf 'int main(void) { return 0; }\n' > "$work/program.c"
i686-w64-mingw32-gcc-posix -O2 -s -o "$work/setup.exe" "$work/program.c"
stub=${KX_STUB:-$root/build/win/app/kxstub.exe}
if [ ! -f "$stub" ]; then
  stub=$work/stub.exe
  i686-w64-mingw32-windres -I"$root" -I"$root/resources" "$root/resources/stub.rc" -O coff \
    -o "$work/stub_resources.o"
  i686-w64-mingw32-gcc-posix -O2 -s -o "$stub" "$work/program.c" "$work/stub_resources.o"
fi

source "$root/bench/payload_case.sh"

# Runs a command under /usr/bin/time; prints "wall_seconds max_rss_kib".
measure() {
  local out=$work/time.txt
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%e %M' -o "$out" "$@" >/dev/null
    cat "$out"
  else
    python3 - "$@" <<'PY'
import resource, subprocess, sys, time
t = time.monotonic()
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
print("%.2f %d" % (time.monotonic() - t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
PY
  fi
}

max() { sort -n | tail -1; }

run_kx() { rm -rf "$1/kx"; measure "$kxbuild" extract "$1/installer.exe" "$1/kx" --expand; }
run_native() {
  rm -rf "$1/native" && mkdir "$1/native"
  measure bash -c 'gzip -dc "$1" | tar -x -C "$2"' _ "$1/raw/setup.stz" "$1/native"
}

# Both sides must leave the same tree (the plain packs aside).
check_same() {
  rm -f "$1/kx/manifest.txt" "$1/kx/KX6"
  diff -r "$1/native" "$1/kx" >/dev/null || { echo "extracted trees differ in $1" >&2; exit 1; }
}

printf 'stub: %s\n\n' "$stub"
printf '%8s %10s %10s | %9s %9s %6s | %12s %12s\n' \
  payload installer stz kx_s native_s ratio kx_peak_KiB native_peak_KiB
for mib in $sizes; do
  case=$work/$mib
  make_case "$case" "$mib" "$work/setup.exe" "$kxbuild" "$stub"

  n=1
  [ "$mib" = "$timed_size" ] && n=$runs
  : > "$case/kx.txt"; : > "$case/native.txt"
  for ((r = 0; r < n; r++)); do
    run_kx "$case" >> "$case/kx.txt"
    run_native "$case" >> "$case/native.txt"
  done
  check_same "$case"

  kx_s=$(cut -d' ' -f1 "$case/kx.txt" | median)
  native_s=$(cut -d' ' -f1 "$case/native.txt" | median)
  printf '%5s MiB %9sM %9sM | %9s %9s %6s | %12s %12s%s\n' "$mib" \
    "$(( $(stat -c %s "$case/installer.exe") / 1048576 ))" \
    "$(( $(stat -c %s "$case/raw/setup.stz") / 1048576 ))" \
    "$kx_s" "$native_s" "$(awk -v a="$kx_s" -v b="$native_s" 'BEGIN { printf "%.2f", a / b }')" \
    "$(cut -d' ' -f2 "$case/kx.txt" | max)" "$(cut -d' ' -f2 "$case/native.txt" | max)" \
    "$([ "$n" -gt 1 ] && echo "   (median of $n)")"
  rm -rf "$case"
done
