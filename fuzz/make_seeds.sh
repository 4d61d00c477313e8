#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets with the real tools, into
# OUTDIR/<target> (pack_table, untar, gunzip, unzstd, unxz): installers from
# the builder tool (a tiny PE32 stub with the stub's version information,
# and a tiny setup program, so each seed stays a few KiB), one of them signed
# with osslsigncode; tar archives from GNU tar in its v7, ustar and gnu
# formats; gzip, zstd and xz streams from their tools. Nothing here is checked
# in.
#
#   fuzz/make_seeds.sh build/fuzz/seeds
#   KXBUILD=path/to/kxbuild fuzz/make_seeds.sh OUTDIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: make_seeds.sh OUTDIR}
kxbuild=${KXBUILD:-$root/build/host/tools/kxbuild}
if [ ! -x "$kxbuild" ]; then
  [ -f "$root/build/host/build.ninja" ] || { echo "no kxbuild: run scripts/build.sh first" >&2; exit 1; }
  ninja -C "$root/build/host" kxbuild >/dev/null
fi

rm -rf "$out"
mkdir -p "$out/pack_table" "$out/untar" "$out/gunzip" "$out/unzstd" "$out/unxz" "$out/zstd_frames"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kxseeds.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Bytes that look random but are the same on every run, so seeds are too.
noise() {
  python3 -c 'import random, sys; r = random.Random(int(sys.argv[2]))
sys.stdout.buffer.write(bytes(r.getrandbits(8) for _ in range(int(sys.argv[1]))))' "$1" "$2"
}

# The files the archives carry: nested folders, an empty file, a file just
# over one tar block, a symbolic and a hard link, a name too long for the
# 100-byte name field.
mkdir -p tree/docs tree/sub/deep
printf 'MZ setup' > tree/setup.exe
printf 'version 6.0.1\r\n' > tree/version.txt
printf 'alpha\n' > tree/docs/a.txt
: > tree/empty.txt
noise 700 1 > tree/sub/deep/file.bin
ln -s docs/a.txt tree/link
ln tree/version.txt tree/hard
long=tree/sub/$(printf 'x%.0s' {1..60})/$(printf 'y%.0s' {1..50}).txt
mkdir -p "$(dirname "$long")"
printf 'long' > "$long"
find tree -exec touch -h -d @1500000000 {} +

# Blocking factor 1: no padding to 10 KiB records, so the seeds stay small.
gnutar() { tar -b 1 --sort=name --owner=0 --group=0 --mtime=@1500000000 "$@"; }
(cd tree && gnutar --format=v7 --exclude='./sub/xxx*' -cf "$out/untar/v7.tar" ./)
(cd tree && gnutar --format=ustar -cf "$out/untar/ustar.tar" ./)
(cd tree && gnutar --format=gnu -cf "$out/untar/gnu.tar" ./)
# Extended headers: pax names, sizes and a global header; GNU long names and
# links; a UTF-8 name; a sparse file of either kind; a base-256 size field.
mkdir -p ext && printf 'caf\xc3\xa9' > "ext/caf$(printf '\xc3\xa9').txt"
mkdir -p "ext/$(dirname "${long#tree/}")" && cp "$long" "ext/${long#tree/}"
ln "ext/${long#tree/}" ext/hard
mkdir -p sparse && truncate -s 64K sparse/sparse.img && printf 'end' >> sparse/sparse.img
find ext sparse -exec touch -h -d @1500000000 {} +
(cd ext && gnutar --format=pax --pax-option=delete=atime,delete=ctime -cf "$out/untar/pax.tar" ./)
(cd ext && gnutar --format=pax --pax-option='globexthdr.name=g,comment=seed' \
   -cf "$out/untar/pax_global.tar" ./)
(cd sparse && gnutar --format=gnu --sparse -cf "$out/untar/gnu_sparse.tar" ./sparse.img)
(cd sparse && gnutar --format=pax --sparse -cf "$out/untar/pax_sparse.tar" ./sparse.img)
python3 - "$out/untar/base256.tar" <<'PY'
import io, sys, tarfile
buffer = io.BytesIO()
with tarfile.open(fileobj=buffer, mode='w', format=tarfile.GNU_FORMAT) as t:
    info = tarfile.TarInfo('b256.txt'); info.size = 4
    t.addfile(info, io.BytesIO(b'data'))
data = bytearray(buffer.getvalue()[:2048])
data[124:136] = b'\x80' + (4).to_bytes(11, 'big')
data[148:156] = b' ' * 8
data[148:155] = ('%06o' % sum(data[0:512])).encode() + b'\0'
open(sys.argv[1], 'wb').write(bytes(data))
PY
(cd tree && gnutar --format=ustar --no-recursion -cf "$out/untar/files_only.tar" \
   sub/deep/file.bin docs/a.txt)
# Names that climb out, as a hostile archive would carry them.
(cd tree && gnutar --format=gnu -P --transform='s,^,../../,' -cf "$out/untar/climbing.tar" \
   version.txt docs/a.txt)
(cd tree && gnutar --format=ustar -P --transform='s,^,/,' -cf "$out/untar/absolute.tar" version.txt)

# Installers, each pack as the shipped payload names them.
# The builder takes only a stub with the stub's own version information.
printf 'void __stdcall start(void) { for (;;) {} }\n' > stub.c
printf '#include "resources/stub.rc"\n' > stub.rc
i686-w64-mingw32-windres -I"$root" -I"$root/resources" stub.rc -O coff -o stub_rc.o
i686-w64-mingw32-gcc-posix -Os -s -nostdlib -Wl,-e,_start@0 -Wl,--no-insert-timestamp \
  -o stub.exe stub.c stub_rc.o
# The builder also wants a setup program the installer can start.
i686-w64-mingw32-gcc-posix -Os -s -nostdlib -Wl,-e,_start@0 -Wl,--no-insert-timestamp \
  -o setup.exe stub.c
mkdir -p packs/setup
cp setup.exe tree/version.txt packs/setup/
printf 'files: setup.stz data.itz prices.ptz update.upz KX6\r\n' > packs/manifest.txt
printf 'item data\n' > packs/data.itz
# Big enough that the payload runs past the first 4096-byte scan window.
noise 900 2 > packs/prices.ptz
: > packs/update.upz
printf 'KX6' > packs/KX6
(cd packs && "$kxbuild" build --codec gzip --stub ../stub.exe -o "$out/pack_table/shipped_like.exe" \
   setup manifest.txt data.itz prices.ptz update.upz KX6 >/dev/null)
(cd packs && "$kxbuild" build --without-setup --stub ../stub.exe -o "$out/pack_table/one_pack.exe" \
   manifest.txt >/dev/null)
(cd packs && "$kxbuild" build --without-setup --stub ../stub.exe -o "$out/pack_table/empty_pack.exe" \
   update.upz KX6 >/dev/null)
# The builds above carry the integrity record; this one is the plain format.
(cd packs && "$kxbuild" build --no-record --codec gzip --stub ../stub.exe \
   -o "$out/pack_table/shipped_like_plain.exe" setup manifest.txt data.itz prices.ptz KX6 >/dev/null)
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 30 \
  -subj "/CN=kxfuzz seed" 2>/dev/null
osslsigncode sign -certs cert.pem -key key.pem -in "$out/pack_table/one_pack.exe" \
  -out "$out/pack_table/one_pack_signed.exe" >/dev/null

# The builder's own gzip and tar, as the setup pack carries them.
"$kxbuild" extract "$out/pack_table/shipped_like.exe" raw >/dev/null
cp raw/setup.stz "$out/gunzip/setup.stz"
gzip -dc raw/setup.stz > "$out/untar/builder_setup.tar"

# Gzip streams: levels, a stored name, several members, cut short, empty,
# and a file that is not gzip at all.
seq 1 400 > counting.txt
gzip -9 -n -c counting.txt > "$out/gunzip/counting.gz"
gzip -1 -c tree/sub/deep/file.bin > "$out/gunzip/named.gz"
gzip -n -c tree/docs/a.txt > a.gz
cat a.gz "$out/gunzip/counting.gz" > "$out/gunzip/members.gz"
head -c 300 "$out/gunzip/counting.gz" > "$out/gunzip/truncated.gz"
: > empty
gzip -n -c empty > "$out/gunzip/empty.gz"
(cd tree && gnutar --format=v7 -czf "$out/gunzip/tar.gz" docs)
cp counting.txt "$out/gunzip/plain.txt"

# zstd and xz streams: levels, two frames or streams, cut short, empty,
# without a checksum, a tar inside, and the builder's own zstd and xz packs.
for codec in zstd xz; do
  dir=$out/un$codec
  $codec -q -19 -c counting.txt > "$dir/counting"
  $codec -q -1 -c tree/sub/deep/file.bin > "$dir/random"
  { $codec -q -c tree/docs/a.txt; cat "$dir/counting"; } > "$dir/members"
  head -c 300 "$dir/counting" > "$dir/truncated"
  $codec -q -c empty > "$dir/empty"
  (cd tree && gnutar --format=v7 -cf - docs) | $codec -q -c > "$dir/tar"
  cp counting.txt "$dir/plain.txt"
done
zstd -q --no-check -c counting.txt > "$out/unzstd/no_check"
xz -q --check=none -c counting.txt > "$out/unxz/no_check"
(cd packs && "$kxbuild" build --stub ../stub.exe --codec zstd -o zstd.exe setup >/dev/null \
   && "$kxbuild" build --stub ../stub.exe --codec xz -o xz.exe setup >/dev/null)
"$kxbuild" extract packs/zstd.exe rawz >/dev/null
"$kxbuild" extract packs/xz.exe rawx >/dev/null
cp rawz/setup.szt "$out/unzstd/setup.szt"
cp rawx/setup.sxt "$out/unxz/setup.sxt"
# The frames target: the zstd seeds, and the builder's pack cut into frames
# of 64 KiB, with a frame of unknown size between two that state theirs.
cp "$out"/unzstd/* "$out/zstd_frames/"
(cd packs && "$kxbuild" build --stub ../stub.exe --codec zstd --level 3 --frame-size 64K -o frames.exe setup \
   >/dev/null)
"$kxbuild" extract packs/frames.exe rawf >/dev/null
cp rawf/setup.szt "$out/zstd_frames/frames.szt"
{ zstd -q -c tree/docs/a.txt; zstd -q -c < tree/docs/a.txt; zstd -q -c tree/docs/a.txt; } \
  > "$out/zstd_frames/mixed"

echo "seeds made in $out: $(ls "$out/pack_table" | wc -l) installers," \
  "$(ls "$out/untar" | wc -l) tar archives, $(ls "$out/gunzip" | wc -l) gzip inputs," \
  "$(ls "$out/unzstd" | wc -l) zstd and $(ls "$out/unxz" | wc -l) xz inputs"
