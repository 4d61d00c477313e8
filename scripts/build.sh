#!/usr/bin/env bash
# Configures and builds both trees: build/win (the Windows product and its
# tests, cross-compiled) and build/host (the builder tool and host tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

configure() {  # dir, extra cmake args...
  local dir=$1; shift
  [ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

configure build/win -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake"
configure build/host
ninja -C build/win
ninja -C build/host
