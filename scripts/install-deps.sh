#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian machine.
# Idempotent: every step first checks whether its result is already there.
set -euo pipefail

INTL_PREFIX=${KX_INTL_PREFIX:-/opt/kx-deps/libintl-i686}
ZSTD_PREFIX=${KX_ZSTD_PREFIX:-/opt/kx-deps/zstd-i686}
XZ_PREFIX=${KX_XZ_MT_PREFIX:-/opt/kx-deps/xz-threads-i686}
ZSTD_FULL_PREFIX=${KX_ZSTD_FULL_PREFIX:-/opt/kx-deps/zstd-full-i686}
XZ_FULL_PREFIX=${KX_XZ_FULL_PREFIX:-/opt/kx-deps/xz-full-i686}
step() { echo "== install: $*"; }
fail() { echo "install: FAILED at step: $*" >&2; exit 1; }
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

export DEBIAN_FRONTEND=noninteractive
# Build folders of the steps below, removed however the script ends.
scratch_dirs=()
trap 'rm -rf "${scratch_dirs[@]}"' EXIT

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

need_pkgs build-essential cmake ninja-build git python3 python3-yaml gzip pigz tar xz-utils unzip \
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev \
  binutils-mingw-w64-i686 libz-mingw-w64-dev googletest zlib1g-dev libzstd-dev liblzma-dev zstd \
  wine wine32:i386 xvfb xauth imagemagick gettext osslsigncode openssl \
  dpkg-dev clang clang-14 libclang-rt-14-dev llvm-14

# Debian's source packages, once: a deb-src twin of every deb entry of the
# system sources, unless some deb-src entry is there already.
deb_src_ready=0
ensure_deb_src() {
  [ "$deb_src_ready" = 1 ] && return 0
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | as_root tee /etc/apt/sources.list.d/kx-deb-src.sources >/dev/null || fail "deb-src sources"
    apt_updated=0
  fi
  apt_update
  deb_src_ready=1
}

# GNU libintl for the Windows target: no prebuilt package exists, so build it
# from Debian's gettext source once and cache it outside the checkout.
if [ ! -f "$INTL_PREFIX/lib/libintl.a" ] || [ ! -f "$INTL_PREFIX/include/libintl.h" ]; then
  step "libintl for i686-w64-mingw32 into $INTL_PREFIX"
  ensure_deb_src
  work=$(mktemp -d)
  scratch_dirs+=("$work")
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

# zstd and xz for the Windows target, from Debian's own sources like libintl,
# static, cached outside the checkout: decoders only for the installer, and
# the whole libraries (encoders, worker threads) for kxbuild.exe, which must
# write the bytes the Linux kxbuild writes with the system's libzstd and
# liblzma of the same version.

# Unpacks Debian's source of package $1 (its patches applied) into $2/src.
# The newest version first; an older one when a mirror lacks the newest.
debian_source() {
  local pkg=$1 dir=$2 v
  ensure_deb_src
  for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -r -V -u); do
    rm -f "$dir"/*.dsc
    (cd "$dir" && apt-get source --download-only "$pkg=$v" >/dev/null 2>&1) || continue
    dpkg-source -x --no-check "$dir"/*.dsc "$dir/src" >/dev/null 2>&1 && return 0
  done
  fail "apt-get source $pkg"
}

# build_zstd PREFIX WHAT MAKE_SETTINGS...: libzstd.a into PREFIX, unless there.
build_zstd() {
  local prefix=$1 what=$2 dir
  shift 2
  [ -f "$prefix/lib/libzstd.a" ] && [ -f "$prefix/include/zstd.h" ] && return 0
  step "$what for i686-w64-mingw32 into $prefix"
  dir=$(mktemp -d)
  scratch_dirs+=("$dir")
  debian_source libzstd "$dir"
  local settings=(CC=i686-w64-mingw32-gcc-posix AR=i686-w64-mingw32-ar ZSTD_LIB_DICTBUILDER=0
    ZSTD_LIB_DEPRECATED=0 ZSTD_LEGACY_SUPPORT=0 ZSTD_NO_ASM=1 PREFIX="$prefix" "$@")
  make -C "$dir/src/lib" -j"$(nproc)" libzstd.a "${settings[@]}" >"$dir/make.log" 2>&1 \
    || { tail -n 30 "$dir/make.log"; fail "build $what"; }
  as_root make -C "$dir/src/lib" install-static install-includes "${settings[@]}" \
    >>"$dir/make.log" 2>&1 || { tail -n 30 "$dir/make.log"; fail "install $what"; }
  rm -rf "$dir"
}

# build_xz PREFIX WHAT CONFIGURE_OPTIONS...: liblzma.a into PREFIX, unless there.
build_xz() {
  local prefix=$1 what=$2 dir
  shift 2
  [ -f "$prefix/lib/liblzma.a" ] && [ -f "$prefix/include/lzma.h" ] && return 0
  step "$what for i686-w64-mingw32 into $prefix"
  dir=$(mktemp -d)
  scratch_dirs+=("$dir")
  debian_source xz-utils "$dir"
  (cd "$dir/src" && ./configure --host=i686-w64-mingw32 CC=i686-w64-mingw32-gcc-posix \
      --prefix="$prefix" --enable-static --disable-shared --disable-xz --disable-xzdec \
      --disable-lzmadec --disable-lzmainfo --disable-scripts --disable-doc --disable-nls \
      "$@" >"$dir/configure.log" 2>&1) \
    || { tail -n 30 "$dir/configure.log"; fail "configure $what"; }
  make -C "$dir/src/src/liblzma" -j"$(nproc)" >"$dir/make.log" 2>&1 \
    || { tail -n 30 "$dir/make.log"; fail "build $what"; }
  as_root make -C "$dir/src/src/liblzma" install >>"$dir/make.log" 2>&1 \
    || { tail -n 30 "$dir/make.log"; fail "install $what"; }
  rm -rf "$dir"
}

build_zstd "$ZSTD_PREFIX" "zstd decoder" ZSTD_LIB_COMPRESSION=0
# LZMA2 needs the LZMA1 decoder; delta and x86 are the filters xz offers
# for program files. No encoders; Windows threads (Vista's condition
# variables) for the decoder that decodes blocks side by side.
build_xz "$XZ_PREFIX" "xz decoder" --enable-encoders= \
  --enable-decoders=lzma1,lzma2,delta,x86 --enable-checks=crc32,crc64,sha256 \
  --disable-microlzma --disable-lzip-decoder --enable-threads=vista

# For kxbuild.exe. zstd's worker threads are Windows threads once
# ZSTD_MULTITHREAD is set; SSE2 because without it zstd picks another match
# finder for mid levels and windows of 32 to 128 KiB than it does on x86-64,
# and the bytes would differ from the Linux builder's. xz's workers are
# Windows threads too (Vista's condition variables).
build_zstd "$ZSTD_FULL_PREFIX" "zstd encoder and decoder" \
  CPPFLAGS_STATLIB=-DZSTD_MULTITHREAD MOREFLAGS=-msse2
build_xz "$XZ_FULL_PREFIX" "xz encoder and decoder" --enable-threads=vista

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

# A truthful test screen: Wine's own Tahoma, Marlett and MS Sans Serif in the
# prefix, Liberation Sans standing in for Arial (the same widths), and no
# two-second wait per hidden window (scripts/wine-test-screen.sh says why).
need_pkgs fonts-wine fonts-liberation
bash "$(dirname "$0")/wine-test-screen.sh" "$prefix" || fail "wine test screen"

echo "== install: done"
