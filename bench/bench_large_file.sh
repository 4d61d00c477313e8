#!/usr/bin/env bash
# A single file past 2 GiB in an installer past 2 GiB: a setup folder with a
# 2.6 GiB file of random bytes (SIZE bytes), packed by kxbuild with zstd at
# level 1 (random bytes do not shrink, so the installer is as large). Prints
# the build's time and the installer's size, then, under Wine, launch to
# setup.exe started and the installer process's peak memory, whether the
# file arrived byte for byte, and the time of a native `zstd -dc | tar -x`
# of the same pack.
#
#   bench/bench_large_file.sh
#   SIZE=3221225472 bench/bench_large_file.sh
set -euo pipefail
size=${SIZE:-2791728742}  # 2.6 GiB
source "$(dirname "$0")/wine_run_env.sh"

seconds_of() {  # COMMAND...: runs it, prints its wall seconds
  python3 - "$@" <<'PY'
import subprocess, sys, time
t = time.monotonic()
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
print("%.2f" % (time.monotonic() - t))
PY
}

setup=$work/setup
mkdir -p "$setup/data"
cp "$setup_exe" "$setup/setup.exe"
printf 'version 6.0.1\r\n' > "$setup/version.txt"
head -c "$size" /dev/urandom > "$setup/data/big.bin"
echo "file: $size bytes"

build=$(seconds_of "$kxbuild" build --codec zstd --level 1 --stub "$stub" -o "$work/big.exe" "$setup")
echo "build: ${build} s, installer $(stat -c %s "$work/big.exe") bytes"
verify=$(seconds_of "$kxbuild" verify "$work/big.exe")
echo "verify: ${verify} s"

line=$(run_installer "$work/big.exe" "$work/record.txt")
echo "run: $line"
work_dir=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["work_dir"])' "$line")
if cmp -s "$setup/data/big.bin" "$work_dir/data/big.bin"; then
  echo "delivered: byte for byte"
else
  echo "delivered: DIFFERENT"
fi
remove_made

"$kxbuild" extract "$work/big.exe" "$work/raw" >/dev/null
native=$(mktemp -d "$wine_temp/kxbench-native.XXXXXX")
extra_scratch+=("$native")
t=$(python3 - "$work/raw/setup.szt" "$native" <<'PY'
import subprocess, sys, time
t = time.monotonic()
subprocess.run(["bash", "-c", 'zstd -dc "$1" | tar -x -C "$2"', "_", *sys.argv[1:]], check=True)
print("%.2f" % (time.monotonic() - t))
PY
)
echo "native zstd -dc | tar -x: ${t} s"
