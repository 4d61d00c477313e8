#!/usr/bin/env bash
# Makes a Wine prefix show what a Windows user sees, for tests, screenshots
# and the demo:
# - Wine's own Tahoma, Marlett and MS Sans Serif in the prefix's Fonts
#   folder. Debian's fonts-wine puts them in /usr/share/wine/fonts, where this
#   Wine does not look: without the copies those faces fall back to another,
#   wider face, and native captions draw their close glyph as the letter "r".
#   MS Sans Serif is a bitmap font, as on Windows: the prefix names the file
#   "sserife.fon" for it, and Wine skips its bitmap-only ms_sans_serif.ttf.
# - "Arial" replaced by Liberation Sans (fonts-liberation), whose letters
#   have Arial's widths; Wine would otherwise draw it in DejaVu Sans too.
# - X11 driver "Managed"="N": with no window manager to answer, Wine waits
#   about two seconds for every hidden top-level window to be withdrawn.
# Idempotent: what is there already is left alone.
#
#   bash scripts/wine-test-screen.sh PREFIX
set -euo pipefail

prefix=${1:?usage: wine-test-screen.sh PREFIX}
source_fonts=${KX_WINE_FONTS:-/usr/share/wine/fonts}
liberation=${KX_LIBERATION_FONTS:-/usr/share/fonts/truetype/liberation}
fonts=$prefix/drive_c/windows/Fonts
[ -d "$fonts" ] || { echo "wine-test-screen: $prefix is not a Wine prefix (no $fonts)" >&2; exit 1; }

for font in tahoma.ttf tahomabd.ttf marlett.ttf sserife.fon; do
  [ -f "$fonts/$font" ] && continue
  [ -f "$source_fonts/$font" ] || { echo "wine-test-screen: no $source_fonts/$font (fonts-wine)" >&2; exit 1; }
  echo "== wine prefix: font $font"
  cp "$source_fonts/$font" "$fonts/$font"
done

# Wine finds the system's fonts itself; the replacement only names the face.
for font in LiberationSans-Regular.ttf LiberationSans-Bold.ttf; do
  [ -f "$liberation/$font" ] || { echo "wine-test-screen: no $liberation/$font (fonts-liberation)" >&2; exit 1; }
done

changed=0
reg_add() {  # key, value, data: only what is not there yet
  local key=$1 value=$2 data=$3
  WINEPREFIX=$prefix WINEDEBUG=-all wine reg query "$key" /v "$value" 2>/dev/null \
    | grep -qF "$data" && return 0
  echo "== wine prefix: $key $value=$data"
  WINEPREFIX=$prefix WINEDEBUG=-all wine reg add "$key" /v "$value" /d "$data" /f >/dev/null 2>&1
  changed=1
}

if ! grep -qs '^"Managed"="N"' "$prefix/user.reg"; then reg_add 'HKCU\Software\Wine\X11 Driver' Managed N; fi
if ! grep -qs '^"Arial"="Liberation Sans"' "$prefix/user.reg"; then
  reg_add 'HKCU\Software\Wine\Fonts\Replacements' Arial 'Liberation Sans'
fi

# The registry reaches user.reg only when the server has written it.
if [ "$changed" = 1 ]; then WINEPREFIX=$prefix timeout 60 wineserver -w || true; fi
