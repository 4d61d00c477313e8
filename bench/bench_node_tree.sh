#!/usr/bin/env bash
# A real Node.js application tree (bench/node_tree: typescript, eslint,
# webpack, babel and jest, pinned by its package-lock.json, installed with
# `npm ci --ignore-scripts` under "resources/app" beside the stand-in
# setup.exe), packed by kxbuild with each codec and by NSIS (makensis, solid
# LZMA and solid zlib). Prints each installer's build time and size, then its
# launch to setup.exe started under Wine (median of RUNS) and the installer
# process's peak memory, and kxbuild's time and size over NSIS-LZMA's.
#
# The NSIS installers are silent: they unpack the tree into a fresh folder
# in the temp folder and start setup.exe from there, as ours do.
#
#   bench/bench_node_tree.sh               # 3 runs each
#   RUNS=5 CODECS="zstd xz" bench/bench_node_tree.sh
#   NODE_TREE=/path/to/cache bench/bench_node_tree.sh   # keeps the npm tree
set -euo pipefail
runs=${RUNS:-3}
codecs=${CODECS:-"gzip zstd xz"}
source "$(dirname "$0")/wine_run_env.sh"
command -v makensis >/dev/null || { echo "no makensis: apt-get install nsis" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds_of() {  # COMMAND...: runs it, prints its wall seconds
  python3 - "$@" <<'PY'
import subprocess, sys, time
t = time.monotonic()
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
print("%.2f" % (time.monotonic() - t))
PY
}

# The tree, installed once (kept where NODE_TREE names).
source "$root/bench/node_tree_env.sh"
cache=${NODE_TREE:-$work/node}
node_tree "$cache"
setup=$cache/setup
files=$(find "$setup" -type f | wc -l)
links=$(find "$setup" -type l | wc -l)
long=$(cd "$setup" && find . | awk 'length($0) - 2 > 100' | wc -l)
echo "tree: $files files, $links links, $long paths over 100 bytes, $(du -sm --apparent-size -L "$setup" | cut -f1) MiB"

declare -A build_s size_b
out=$work/out
mkdir -p "$out"
for codec in $codecs; do
  build_s[$codec]=$(seconds_of "$kxbuild" build --codec "$codec" --stub "$stub" \
    -o "$out/kx-$codec.exe" "$setup")
  size_b[$codec]=$(stat -c %s "$out/kx-$codec.exe")
done
for nsis in lzma zlib; do
  cat > "$work/$nsis.nsi" <<EOF
Unicode true
SetCompressor /SOLID $nsis
OutFile "$out/nsis-$nsis.exe"
RequestExecutionLevel user
SilentInstall silent
Name "bench"
Section
  GetTempFileName \$0
  Delete \$0
  CreateDirectory \$0
  SetOutPath \$0
  File /r "$setup/*.*"
  Exec '"\$0\\setup.exe"'
SectionEnd
EOF
  build_s[nsis-$nsis]=$(seconds_of makensis -V1 "$work/$nsis.nsi")
  size_b[nsis-$nsis]=$(stat -c %s "$out/nsis-$nsis.exe")
done

# Launch to setup.exe, alternating the installers run by run.
declare -A setup_s peak_k
names=()
for codec in $codecs; do names+=("kx-$codec"); done
names+=(nsis-lzma nsis-zlib)
for ((r = 0; r < runs; r++)); do
  for name in "${names[@]}"; do
    line=$(run_installer "$out/$name.exe" "$work/record.txt")
    [ -z "${VERBOSE:-}" ] || echo "  $name: $line" >&2
    setup_s[$name]+="$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["setup_s"])' "$line") "
    peak_k[$name]+="$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["peak_kib"])' "$line") "
    remove_made
    # NSIS leaves its folder in the temp folder: it is the run's, not ours.
    find "$wine_temp" -maxdepth 1 -name 'ns*.tmp' -newer "$work/lzma.nsi" -exec rm -rf {} +
  done
done

printf '%-10s %9s %12s %9s %9s\n' installer build_s size_bytes setup_s peak_MiB
for name in "${names[@]}"; do
  key=${name#kx-}
  s=$(echo "${setup_s[$name]}" | tr ' ' '\n' | grep . | median)
  p=$(echo "${peak_k[$name]}" | tr ' ' '\n' | grep . | sort -n | tail -1)
  printf '%-10s %9s %12s %9s %9s\n' "$name" "${build_s[$key]}" "${size_b[$key]}" "$s" "$((p / 1024))"
done
lz=$(echo "${setup_s[nsis-lzma]}" | tr ' ' '\n' | grep . | median)
for codec in $codecs; do
  s=$(echo "${setup_s[kx-$codec]}" | tr ' ' '\n' | grep . | median)
  python3 -c 'import sys
s, lz, size, lzsize = map(float, sys.argv[2:6])
print("kx-%s over nsis-lzma: time %.2f x, size %.2f x" % (sys.argv[1], s / lz, size / lzsize))' \
    "$codec" "$s" "$lz" "${size_b[$codec]}" "${size_b[nsis-lzma]}"
done
