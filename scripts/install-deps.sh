#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian machine.
# Idempotent: every step first checks whether its result is already there.
set -euo pipefail

INTL_PREFIX=${KX_INTL_PREFIX:-/opt/kx-deps/libintl-i686}
step() { echo "== install: $*"; }
fail() { echo "install: FAILED at step: $*" >&2; exit 1; }
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

export DEBIAN_FRONTEND=noninteractive

apt_updated=0
apt_update() {
  [ "$apt_updated" = 1 ] && return 0
  as_root apt-get update -qq || fail "apt-get update"
  apt_updated=1
}

need_pkgs() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  step "apt packages: ${missing[*]}"
  apt_update
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || fail "apt-get install ${missing[*]}"
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  step "i386 architecture"
  as_root dpkg --add-architecture i386 || fail "dpkg --add-architecture i386"
  apt_updated=0
fi

need_pkgs build-essential cmake ninja-build git python3 gzip pigz tar xz-utils \
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev \
  binutils-mingw-w64-i686 libz-mingw-w64-dev googletest zlib1g-dev \
  wine wine32:i386 xvfb xauth imagemagick gettext osslsigncode openssl \
  dpkg-dev clang clang-14 libclang-rt-14-dev llvm-14

# GNU libintl for the Windows target: no prebuilt package exists, so build it
# from Debian's gettext source once and cache it outside the checkout.
if [ ! -f "$INTL_PREFIX/lib/libintl.a" ] || [ ! -f "$INTL_PREFIX/include/libintl.h" ]; then
  step "libintl for i686-w64-mingw32 into $INTL_PREFIX"
  src_list=/etc/apt/sources.list.d/kx-deb-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    # A deb-src twin of every deb entry of the system sources.
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | as_root tee "$src_list" >/dev/null || fail "deb-src sources"
    apt_updated=0
  fi
  apt_update
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source --download-only gettext >/dev/null 2>&1) || fail "apt-get source gettext"
  orig=$(ls "$work"/gettext_*.orig.tar.* | grep -v '\.asc$' | head -n1)
  tar -C "$work" -xf "$orig" || fail "unpack gettext source"
  rt=$(ls -d "$work"/gettext-*/gettext-runtime | head -n1)
  [ -d "$rt" ] || fail "find gettext-runtime"
  (cd "$rt" && ./configure --host=i686-w64-mingw32 --enable-static --disable-shared \
      --disable-java --disable-csharp --disable-libasprintf --disable-threads \
      --enable-nls --with-included-gettext --without-libiconv-prefix \
      --prefix="$INTL_PREFIX" CC=i686-w64-mingw32-gcc-posix >"$work/configure.log" 2>&1) \
    || { tail -n 30 "$work/configure.log"; fail "configure gettext-runtime"; }
  as_root mkdir -p "$INTL_PREFIX"
  (cd "$rt" && as_root make -j"$(nproc)" -C intl install >"$work/make.log" 2>&1) \
    || { tail -n 30 "$work/make.log"; fail "build libintl"; }
fi

# A Wine prefix made once, so the first test does not pay for wineboot.
if [ ! -f "${WINEPREFIX:-$HOME/.wine}/system.reg" ]; then
  step "wine prefix"
  WINEDEBUG=-all WINEARCH=win32 wineboot -i >/dev/null 2>&1 || fail "wineboot -i"
  timeout 60 wineserver -w || true
fi

# Tests and the demo run in a Wine virtual desktop: it draws window frames the
# way Windows does, and without a window manager bare X windows cost Wine two
# seconds each time one is hidden or destroyed.
prefix=${WINEPREFIX:-$HOME/.wine}
if ! grep -qs '"Desktop"="Default"' "$prefix/user.reg"; then
  step "wine virtual desktop"
  WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 \
    || fail "wine reg add Desktop"
  WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
    >/dev/null 2>&1 || fail "wine reg add Desktops"
  timeout 60 wineserver -w || true
fi

# A truthful test screen: Wine's own Tahoma and Marlett in the prefix, and no
# two-second wait per hidden window (scripts/wine-test-screen.sh says why).
need_pkgs fonts-wine
bash "$(dirname "$0")/wine-test-screen.sh" "$prefix" || fail "wine test screen"

echo "== install: done"
