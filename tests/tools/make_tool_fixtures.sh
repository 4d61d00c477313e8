#!/usr/bin/env bash
# Makes what the builder tool's tests need, into the folder given: a real
# PE32 stub (KX_STUB when set, else a tiny Windows program compiled here with
# the stub's own manifest, version information and icon), a program of
# another maker, a plain program without resources, a self-signed test
# certificate, and the stub signed with it.
set -euo pipefail
out=${1:?usage: make_tool_fixtures.sh OUTDIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
cd "$out"

cc=i686-w64-mingw32-gcc-posix
windres=i686-w64-mingw32-windres
printf 'int main(void) { return 0; }\n' > program.c

# The stub's icon, painted as the build paints it, and a release's icon:
# 16 pixels red, 32 green (bitmaps), 256 of noise (a PNG of some 256 KiB,
# so that the stub's resources grow by many pages).
python3 -B - "$root/resources" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from artwork import app_icon
from artwork.icon_file import encode_ico
with open("MAINICON.ico", "wb") as out:
    out.write(encode_ico({size: app_icon.rgba_rows(size) for size in app_icon.SIZES}))
import random
noise = random.Random(34)
pictures = {size: [[colour] * size for _ in range(size)]
            for size, colour in ((16, (255, 0, 0, 255)), (32, (0, 255, 0, 255)))}
pictures[256] = [[tuple(noise.randrange(256) for _ in range(3)) + (255,) for _ in range(256)]
                 for _ in range(256)]
with open("release.ico", "wb") as out:
    out.write(encode_ico(pictures))
PY

if [ -n "${KX_STUB:-}" ]; then
  cp "$KX_STUB" stub.exe
else
  # With resources of the kinds the real stub has beside them: named and
  # numbered data, a string table.
  cat > stub_resources.rc <<'RC'
#include "resources/stub.rc"
MAINICON ICON "MAINICON.ico"
KXTEXT RCDATA { "kept as it is\0" }
7 RCDATA "MAINICON.ico"
STRINGTABLE { 1, "first" 2, "second" }
RC
  "$windres" -I"$root" -I"$root/resources" stub_resources.rc -O coff -o stub_resources.o
  $cc -O2 -s -o stub.exe program.c stub_resources.o
fi

# Another maker's program: version information, but not the stub's mark.
cat > other.rc <<'RC'
1 VERSIONINFO
FILEVERSION 8, 6, 0, 0
PRODUCTVERSION 8, 6, 0, 0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "CompanyName", "Other Maker"
      VALUE "FileDescription", "A text editor"
      VALUE "InternalName", "editor"
      VALUE "ProductName", "Editor Plus"
      VALUE "ProductVersion", "8.6.0"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0409, 1200
  END
END
RC
"$windres" other.rc -O coff -o other.o
$cc -O2 -s -o other.exe program.c other.o
# A program and nothing else: no resources at all.
$cc -O2 -s -o plain.exe program.c

openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 30 \
  -subj "/CN=kxbuild test" 2>/dev/null
osslsigncode sign -certs cert.pem -key key.pem -in stub.exe -out stub_signed.exe >/dev/null

echo "tool fixtures made in $out"
