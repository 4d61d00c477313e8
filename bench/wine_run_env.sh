# Sourced by the benchmarks that run installers under Wine: the built tools,
# a display (where there is none, the benchmark starts again inside a private
# one) and the Wine prefix's temp folder, where the installers make their work
# directories.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kxbuild=${KXBUILD:-$root/build/host/tools/kxbuild}
stub=${KX_STUB:-$root/build/win/app/kxstub.exe}
setup_exe=$root/build/win/tests/fixture_setup/setup.exe
for f in "$kxbuild" "$stub" "$setup_exe"; do
  [ -f "$f" ] || { echo "no $f: run scripts/build.sh first" >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a bash "$0" "$@"; fi
export WINEDEBUG=-all
prefix=${WINEPREFIX:-$HOME/.wine}
wine_temp=$(ls -d "$prefix"/drive_c/users/*/Temp | head -1)
[ -d "$wine_temp" ] || { echo "no temp folder in $prefix: run scripts/install-deps.sh" >&2; exit 1; }
