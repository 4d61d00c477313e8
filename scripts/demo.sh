#!/usr/bin/env bash
# The main job, end to end on a sample payload: installs what is missing,
# builds everything, builds a sample installer from samples/payload and the
# stand-in setup program, then lists and extracts it with the builder tool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
bash scripts/build.sh

out=$root/out/demo
rm -rf "$out"
mkdir -p "$out/setup"
# The setup folder becomes the ".stz" pack: setup.exe and its version text.
cp build/win/tests/fixture_setup/setup.exe "$out/setup/"
cp samples/payload/version.txt "$out/setup/"

kxbuild=build/host/tools/kxbuild
p=samples/payload
"$kxbuild" build --stub build/win/core/kxstub.exe -o "$out/KX6Setup.exe" \
  "$p/KX6.itz" "$p/KX6.ptz" "$out/setup" "$p/manifest.txt" "$p/KX6.upz" "$p/KX6"
echo "== installer: $out/KX6Setup.exe ($(stat -c %s "$out/KX6Setup.exe") bytes)"
"$kxbuild" verify "$out/KX6Setup.exe"
echo "== pack table"
"$kxbuild" list "$out/KX6Setup.exe"
echo "== extracted and expanded as the installer will"
"$kxbuild" extract "$out/KX6Setup.exe" "$out/work" --expand
(cd "$out/work" && find . -type f | sort | while read -r f; do printf '%10d  %s\n' "$(stat -c %s "$f")" "$f"; done)
