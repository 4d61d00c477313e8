#!/usr/bin/env bash
# The main job, end to end on a sample payload: installs what is missing,
# builds what it runs (the stub, the builder and the stand-in setup program;
# scripts/test.sh builds everything), builds a sample installer from
# samples/payload and the stand-in setup program, runs it under Wine (in a
# virtual display when there is none), then shows the work directory it made
# and what setup.exe received, and how long each step took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

now() { date +%s.%N; }
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

started=$(now)
bash scripts/install-deps.sh
install_s=$(seconds_since "$started")

started=$(now)
bash scripts/build.sh win:kxstub win:fixture_setup host:kxbuild
build_s=$(seconds_since "$started")

started=$(now)

export WINEDEBUG=-all
prefix=${WINEPREFIX:-$HOME/.wine}
out=$root/out/demo
run_timeout=120

# Wine maps / to Z:; the work directory lands on C:, the prefix's drive_c.
to_windows() { printf 'Z:%s' "${1//\//\\}"; }
to_unix() {
  local p=${1//\\//}
  case "$p" in
    [Cc]:/*) printf '%s/drive_c/%s' "$prefix" "${p:3}" ;;
    [Zz]:/*) printf '%s' "${p:2}" ;;
    *) return 1 ;;
  esac
}

# Each run leaves a work directory in Wine's temp folder for its setup
# program; the previous demo's goes before a new one is made.
if [ -f "$out/work-dir.txt" ]; then
  previous=$(cat "$out/work-dir.txt")
  case "$previous" in
    "$prefix"/drive_c/users/*/Temp/KX*.tmp) rm -rf -- "$previous" ;;
  esac
fi
rm -rf "$out"
mkdir -p "$out/setup"

# The setup folder becomes the ".szt" pack (zstd, the builder's default):
# setup.exe and its version text.
cp build/win/tests/fixture_setup/setup.exe "$out/setup/"
cp samples/payload/version.txt "$out/setup/"
kxbuild=build/host/tools/kxbuild
p=samples/payload
"$kxbuild" build --stub build/win/app/kxstub.exe -o "$out/KX6Setup.exe" \
  "$p/KX6.itz" "$p/KX6.ptz" "$out/setup" "$p/manifest.txt" "$p/KX6.upz" "$p/KX6"
echo "== installer: $out/KX6Setup.exe ($(stat -c %s "$out/KX6Setup.exe") bytes)"
"$kxbuild" list "$out/KX6Setup.exe"

echo "== running it under Wine"
# The stand-in setup program writes what it received here.
record=$out/setup-record.txt
export KX_SETUP_RECORD
KX_SETUP_RECORD=$(to_windows "$record")
display=()
[ -n "${DISPLAY:-}" ] || display=(xvfb-run -a)
# Wine's own chatter (and the virtual display's farewell) goes to a log.
log=$out/wine.log
status=0
"${display[@]}" timeout "$run_timeout" wine "$out/KX6Setup.exe" 2>"$log" || status=$?
if [ "$status" = 124 ]; then
  echo "demo: the installer did not end within $run_timeout s (a message box waiting?)" >&2
  cat "$log" >&2
  exit 1
fi
# setup.exe starts as the installer ends; give its record a moment.
for _ in $(seq 50); do [ -s "$record" ] && break; sleep 0.2; done
if [ ! -s "$record" ]; then
  echo "demo: setup.exe was not started (installer exit status $status)" >&2
  cat "$log" >&2
  exit 1
fi

work_windows=$(sed -n 's/^working directory: //p' "$record" | tr -d '\r')
work=$(to_unix "$work_windows")
echo "$work" > "$out/work-dir.txt"
echo "== work directory: $work_windows"
echo "   (on this machine: $work)"
(cd "$work" && find . -type f | sort | while read -r f; do
  printf '%10d  %s\n' "$(stat -c %s "$f")" "${f#./}"
done)
echo "== what setup.exe received"
tr -d '\r' < "$record" | grep -v '^file: '
echo "== time taken: install ${install_s} s, build ${build_s} s, run $(seconds_since "$started") s"
