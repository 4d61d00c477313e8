#!/usr/bin/env bash
# Remakes screenshots of what a person sees, in a Wine virtual desktop of a
# private prefix (so the shared one keeps its settings), into out/screens:
# - at 96, 120, 144 and 192 dpi: the main window during an extraction and while
#   it waits for setup ("--wait"), each failure report, the "--nodelete"
#   path notice, every message box
#   button set (box_gallery), one of them after a Tab, and the skinned check
#   boxes, radio buttons, combo boxes and buttons in every state
#   (controls_gallery);
# - a German build (its own tree, build/win-de) at 96 dpi, with a German
#   catalogue of the button captions beside the programs: the same windows.
#
#   bash bench/screenshots.sh            # into out/screens
set -euo pipefail
# Without a display, the script runs itself again inside a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
out=${OUT:-$root/out/screens}
kxbuild=$root/build/host/tools/kxbuild
stub=$root/build/win/app/kxstub.exe
gallery=$root/build/win/bench/box_gallery.exe
controls=$root/build/win/bench/controls_gallery.exe
setup=$root/build/win/tests/fixture_setup/setup.exe
for f in "$kxbuild" "$stub" "$gallery" "$controls" "$setup"; do
  [ -e "$f" ] || { echo "missing $f: run scripts/build.sh first" >&2; exit 1; }
done
mkdir -p "$out"
export WINEPREFIX=$out/prefix WINEDEBUG=-all WINEARCH=win32

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
  wineserver -w
fi
bash "$root/scripts/wine-test-screen.sh" "$WINEPREFIX" >/dev/null

# The German build: the same sources with the build's language "de".
de_tree=$root/build/win-de
echo "== German build in $de_tree"
if [ ! -f "$de_tree/build.ninja" ]; then
  cmake -S "$root" -B "$de_tree" -G Ninja -DKX_LANGUAGE=de \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null
fi
ninja -C "$de_tree" kxstub box_gallery controls_gallery >/dev/null

# The installers: one large enough to be caught extracting, and the failures;
# for each build in a folder of its own.
work=$out/work
rm -rf "$work" && mkdir -p "$work/setup"
cp "$setup" "$work/setup/"
printf '6.0.1\r\n' > "$work/setup/version.txt"
head -c 600000000 /dev/zero > "$work/KX6.itz"
installers() {  # folder, stub, gallery, controls gallery
  local dir=$1
  mkdir -p "$dir"
  "$kxbuild" build --stub "$2" -o "$dir/running.exe" "$work/setup" "$work/KX6.itz" >/dev/null
  "$kxbuild" build --stub "$2" -o "$dir/waiting.exe" "$work/setup" >/dev/null
  "$kxbuild" build --without-setup --stub "$2" -o "$dir/nosetup.exe" "$work/KX6.itz" >/dev/null
  cp "$2" "$dir/nopayload.exe"
  cp "$3" "$dir/box_gallery.exe"
  cp "$4" "$dir/controls_gallery.exe"
}
installers "$work/it" "$stub" "$gallery" "$controls"
installers "$work/de" "$de_tree/app/kxstub.exe" "$de_tree/bench/box_gallery.exe" \
  "$de_tree/bench/controls_gallery.exe"
rm "$work/KX6.itz"
printf 'a file where a folder should be\r\n' > "$work/blocker"

# What a German translator puts beside each program (the domain is the
# program's name): the button captions as Windows says them.
po=$work/de.po
cat > "$po" <<'PO'
msgid ""
msgstr ""
"Project-Id-Version: kx screenshots\n"
"PO-Revision-Date: 2024-01-01 00:00+0000\n"
"Last-Translator: kx screenshots\n"
"Language-Team: kx screenshots\n"
"Language: de\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=CP1252\n"
"Content-Transfer-Encoding: 8bit\n"

msgid "&Ok"
msgstr "OK"

msgid "&Annulla"
msgstr "Abbrechen"

msgid "&Interrompi"
msgstr "&Abbrechen"

msgid "&Riprova"
msgstr "&Wiederholen"

msgid "&Ignora"
msgstr "&Ignorieren"

msgid "&Si"
msgstr "&Ja"

msgid "&No"
msgstr "&Nein"
PO
mkdir -p "$work/de/locale/de/LC_MESSAGES"
for program in running nosetup nopayload box_gallery; do
  msgfmt --check -o "$work/de/locale/de/LC_MESSAGES/$program.mo" "$po"
done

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

shoot() {  # name, delay, program, args...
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

# Every button set, each with another icon; the yes/no/cancel box once more
# after a Tab (the focus and the default look on "No").
gallery_shots() {  # suffix, folder
  local suffix=$1 dir=$2
  local -A sets=([ok]=0x40 [ok-cancel]=0x21 [abort-retry-ignore]=0x32 [yes-no-cancel]=0x23
                 [yes-no]=0x24 [retry-cancel]=0x15)
  for set in ok ok-cancel abort-retry-ignore yes-no-cancel yes-no retry-cancel; do
    shoot "set-$set-$suffix" 3 "$dir/box_gallery.exe" "${sets[$set]}"
  done
  shoot "set-yes-no-cancel-tab-$suffix" 4 "$dir/box_gallery.exe" 0x23 1
}

program_shots() {  # suffix, folder
  local suffix=$1 dir=$2
  shoot_running "main-extracting-$suffix" "$dir/running.exe"
  # The stand-in setup program runs for a while; the window waits for it.
  (export KX_SETUP_SLEEP_MS=10000; shoot "main-waiting-$suffix" 3 "$dir/waiting.exe" --wait)
  shoot "box-damaged-$suffix" 4 "$dir/nopayload.exe"
  shoot "box-setup-missing-$suffix" 6 "$dir/nosetup.exe"
  shoot "box-debug-missing-$suffix" 4 "$dir/nopayload.exe" --debug
  shoot "box-nodelete-$suffix" 3 "$dir/nosetup.exe" --nodelete
  # A "--workdir" folder below a file: the folder named, with the reason.
  shoot "box-workdir-$suffix" 3 "$dir/nosetup.exe" "--workdir=Z:${work//\//\\}\\blocker\\KX6 Setup"
  gallery_shots "$suffix" "$dir"
  shoot "controls-$suffix" 3 "$dir/controls_gallery.exe"
}

set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
}

for dpi in 96 120 144 192; do
  set_dpi "$dpi"
  echo "== $dpi dpi"
  program_shots "$dpi" "$work/it"
done
set_dpi 96
echo "== German build, 96 dpi"
program_shots "de-96" "$work/de"

# The installer draws its windows for the screen's dpi (resources/MANIFEST.md),
# so the 120, 144 and 192-dpi shots show what a Windows user sees at 125, 150
# and 200 %. For comparison, the 96-dpi window stretched as Windows stretches
# a program that is not aware: what such a user saw before.
stretch() {  # percent
  convert "$out/main-extracting-96.png" -fuzz 3% -trim +repage -filter Triangle \
    -resize "$1%" "$out/main-not-aware-at-$1pct.png"
  echo "  $out/main-not-aware-at-$1pct.png"
}

echo "== the 96-dpi window stretched, as Windows scales a program that is not aware"
stretch 150
stretch 200
rm -rf "$work"
# The runs' work directories (600 MB each) stay behind, as they do for a
# user; in this private prefix nobody needs them.
rm -rf "$WINEPREFIX"/drive_c/users/*/Temp/KX*.tmp
