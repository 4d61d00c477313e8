#!/usr/bin/env bash
# Makes a Wine prefix show what a Windows user sees, for tests, screenshots
# and the demo:
# - Wine's own Tahoma and Marlett in the prefix's Fonts folder. Debian's
#   fonts-wine puts them in /usr/share/wine/fonts, where this Wine does not
#   look: without the copies "Tahoma" falls back to another face and native
#   captions draw their close glyph as the letter "r".
# - X11 driver "Managed"="N": with no window manager to answer, Wine waits
#   about two seconds for every hidden top-level window to be withdrawn.
# Idempotent: what is there already is left alone.
#
#   bash scripts/wine-test-screen.sh PREFIX
set -euo pipefail

prefix=${1:?usage: wine-test-screen.sh PREFIX}
source_fonts=${KX_WINE_FONTS:-/usr/share/wine/fonts}
fonts=$prefix/drive_c/windows/Fonts
[ -d "$fonts" ] || { echo "wine-test-screen: $prefix is not a Wine prefix (no $fonts)" >&2; exit 1; }

for font in tahoma.ttf tahomabd.ttf marlett.ttf; do
  [ -f "$fonts/$font" ] && continue
  [ -f "$source_fonts/$font" ] || { echo "wine-test-screen: no $source_fonts/$font (fonts-wine)" >&2; exit 1; }
  echo "== wine prefix: font $font"
  cp "$source_fonts/$font" "$fonts/$font"
done

if ! grep -qs '^"Managed"="N"' "$prefix/user.reg"; then
  echo "== wine prefix: X11 driver Managed=N"
  WINEPREFIX=$prefix WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
    >/dev/null 2>&1
  # The registry reaches user.reg only when the server has written it.
  WINEPREFIX=$prefix timeout 60 wineserver -w || true
fi
