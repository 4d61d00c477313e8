#!/usr/bin/env bash
# Makes what the builder tool's tests need, into the folder given: a real
# PE32 stub (KX_STUB when set, else a tiny Windows program compiled here), a
# self-signed test certificate, and the stub signed with it.
set -euo pipefail
out=${1:?usage: make_tool_fixtures.sh OUTDIR}
rm -rf "$out"
mkdir -p "$out"
cd "$out"

if [ -n "${KX_STUB:-}" ]; then
  cp "$KX_STUB" stub.exe
else
  printf 'int main(void) { return 0; }\n' > stub.c
  i686-w64-mingw32-gcc-posix -O2 -s -o stub.exe stub.c
fi

openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 30 \
  -subj "/CN=kxbuild test" 2>/dev/null
osslsigncode sign -certs cert.pem -key key.pem -in stub.exe -out stub_signed.exe >/dev/null

echo "tool fixtures made in $out"
