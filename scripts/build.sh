#!/usr/bin/env bash
# Configures and builds both trees: build/win (the Windows product and its
# tests, cross-compiled) and build/host (the builder tool and host tests).
#
#   bash scripts/build.sh                          # everything, both trees
#   bash scripts/build.sh win:kxstub host:kxbuild  # only these targets
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

configure() {  # dir, extra cmake args...
  local dir=$1; shift
  [ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

win_targets=() host_targets=()
for target in "$@"; do
  case "$target" in
    win:?*) win_targets+=("${target#win:}") ;;
    host:?*) host_targets+=("${target#host:}") ;;
    *) echo "build.sh: '$target' is neither win:TARGET nor host:TARGET" >&2; exit 2 ;;
  esac
done

configure build/win -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake"
configure build/host
# With targets named, a tree none of them is in is left alone.
if [ $# = 0 ] || [ ${#win_targets[@]} != 0 ]; then ninja -C build/win "${win_targets[@]}"; fi
if [ $# = 0 ] || [ ${#host_targets[@]} != 0 ]; then ninja -C build/host "${host_targets[@]}"; fi
