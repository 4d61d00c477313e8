#!/usr/bin/env bash
# Makes the builder's packages with CPack, relocatable (unpacked anywhere,
# they work):
#   kxbuild_<version>_amd64.deb     usr/bin/kxbuild, its stubs in usr/share/kxbuild,
#                                   the CMake package in usr/lib/cmake/KXBuild
#   kxbuild-<version>-win32.zip     kxbuild.exe with its stubs beside it, the same
#                                   CMake package in lib/cmake/KXBuild
# each with its SHA-256 beside it. Installs what is missing and builds what
# it packs first.
#
#   bash scripts/package.sh            # into out/package
#   bash scripts/package.sh FOLDER     # into FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=$(realpath -m "${1:-out/package}")

bash scripts/install-deps.sh
bash scripts/build.sh win:kxbuild_package_files host:kxbuild_package_files

mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for tree in build/host build/win; do
  # CPack works in a folder of its own; only the packages are kept.
  rm -rf "$scratch/cpack"
  cpack --config "$root/$tree/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log" >&2; echo "package.sh: cpack failed in $tree" >&2; exit 1; }
  for made in "$scratch"/cpack/*.deb "$scratch"/cpack/*.zip "$scratch"/cpack/*.sha256; do
    [ -f "$made" ] || continue
    mv -f "$made" "$out/"
    case "$made" in *.sha256) ;; *) echo "package: $out/$(basename "$made")" ;; esac
  done
done
