#!/usr/bin/env bash
# Remakes screenshots of what a person sees: the main window during an
# extraction and each failure message box, at 96 and 144 dpi, in a Wine
# virtual desktop of a private prefix (so the shared one keeps its settings).
#
#   bash bench/screenshots.sh            # into out/screens
set -euo pipefail
# Without a display, the script runs itself again inside a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
out=${OUT:-$root/out/screens}
kxbuild=$root/build/host/tools/kxbuild
stub=$root/build/win/app/kxstub.exe
setup=$root/build/win/tests/fixture_setup/setup.exe
for f in "$kxbuild" "$stub" "$setup"; do
  [ -e "$f" ] || { echo "missing $f: run scripts/build.sh first" >&2; exit 1; }
done
mkdir -p "$out"
export WINEPREFIX=$out/prefix WINEDEBUG=-all WINEARCH=win32

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  wineserver -w
fi
bash "$root/scripts/wine-test-screen.sh" "$WINEPREFIX" >/dev/null

# The installers: one large enough to be caught extracting, and the failures.
work=$out/work
rm -rf "$work" && mkdir -p "$work/setup"
cp "$setup" "$work/setup/"
printf '6.0.1\r\n' > "$work/setup/version.txt"
head -c 600000000 /dev/zero > "$work/KX6.itz"
"$kxbuild" build --stub "$stub" -o "$work/running.exe" "$work/setup" "$work/KX6.itz" >/dev/null
"$kxbuild" build --without-setup --stub "$stub" -o "$work/nosetup.exe" "$work/KX6.itz" >/dev/null
cp "$stub" "$work/nopayload.exe"

# The run is over in a second or two: shoot until a window shows, then once
# more so that it has painted.
shoot_running() {  # name, installer
  local name=$1; shift
  timeout 60 wine "$@" >/dev/null 2>&1 &  # a box nobody answers must not hold the script
  local pid=$! seen=0
  for _ in $(seq 1 60); do
    import -window root "$out/$name.png"
    if [ "$(convert "$out/$name.png" -format '%[fx:standard_deviation>0.02]' info:)" = 1 ]; then
      seen=$((seen + 1))
      [ "$seen" -ge 2 ] && break
    fi
    sleep 0.1
  done
  wait "$pid" 2>/dev/null || true
  echo "  $out/$name.png"
}

shoot() {  # name, delay, installer, args...
  local name=$1 delay=$2; shift 2
  timeout 60 wine "$@" >/dev/null 2>&1 &  # a box nobody answers must not hold the script
  local pid=$!
  sleep "$delay"
  import -window root "$out/$name.png"
  kill "$pid" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  wait "$pid" 2>/dev/null || true
  echo "  $out/$name.png"
}

run_all() {
  for dpi in 96 144; do
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -w
    echo "== $dpi dpi"
    shoot_running "main-extracting-$dpi" "$work/running.exe"
    shoot "box-damaged-$dpi" 4 "$work/nopayload.exe"
    shoot "box-setup-missing-$dpi" 6 "$work/nosetup.exe"
    shoot "box-debug-missing-$dpi" 4 "$work/nopayload.exe" --debug
  done
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
}

# The installer is not DPI-aware (resources/MANIFEST.md): at 150 % and 200 %
# Windows stretches its 96-dpi window, text and all. This Wine tells every
# program the screen's real dpi and stretches nothing, so its 144-dpi shot
# shows what a DPI-aware declaration would give (small text in a big window);
# the stretched 96-dpi window shows what a Windows user at those scales sees.
stretch() {  # percent
  convert "$out/main-extracting-96.png" -fuzz 3% -trim +repage -filter Triangle \
    -resize "$1%" "$out/main-not-aware-at-$1pct.png"
  echo "  $out/main-not-aware-at-$1pct.png"
}

run_all
echo "== not DPI-aware, as Windows scales it"
stretch 150
stretch 200
rm -rf "$work"
