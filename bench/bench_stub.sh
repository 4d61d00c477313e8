#!/usr/bin/env bash
# The stub itself, side by side for one or more builds of it, under Wine:
#   bytes       the stub's size
#   window_s    launch to its main window shown (bench/response_probe.cpp)
#   empty_s     launch to setup.exe started, on a payload of setup.exe alone
#   CODEC_x_s   the decoder at work: for a gzip, a zstd and an xz installer
#               of the same $MIB MiB tree (bench/payload_case.sh), seconds
#               from the intermediate tar appearing to the pack being gone
#   CODEC_s     launch to setup.exe started, for the same installers
# Every stub gets byte-identical packs (made once, then packed as files);
# each round runs every stub once, in turn, and the figures are medians of
# $RUNS rounds. A stub made from another checkout (say, main's) is compared
# by naming it:
#
#   STUBS="before=/tmp/kxstub-main.exe after=build/win/app/kxstub.exe" bash bench/bench_stub.sh
#   RUNS=7 MIB=32 bash bench/bench_stub.sh
set -euo pipefail
source "$(dirname "$0")/wine_run_env.sh"
source "$root/bench/payload_case.sh"
probe=$root/build/win/bench/response_probe.exe
stubs=${STUBS:-"current=$stub"}
runs=${RUNS:-5}
mib=${MIB:-64}
codecs=(gzip zstd xz)
[ -f "$probe" ] || { echo "no $probe: run scripts/build.sh first" >&2; exit 1; }

win_path() { printf 'Z:%s' "$(readlink -f "$1" | tr / '\\')"; }

# The packs, made once with the first stub: an empty setup folder for the
# start-up, and the $mib MiB tree with each codec.
first_stub=${stubs%% *}
first_stub=${first_stub#*=}
make_tree "$work/small/setup" 0 "$setup_exe"
make_tree "$work/large/setup" "$mib" "$setup_exe"
printf 'files: setup KX6\r\n' > "$work/manifest.txt"
head -c 4096 /dev/urandom > "$work/KX6"
pack() {  # name, codec, folder
  "$kxbuild" build --codec "$2" --threads 2 --stub "$first_stub" -o "$work/$1-made.exe" \
    "$3" "$work/manifest.txt" "$work/KX6" >/dev/null
  "$kxbuild" extract "$work/$1-made.exe" "$work/$1" >/dev/null
  rm "$work/$1-made.exe"
}
echo "making the packs ($mib MiB, gzip, zstd and xz at their default levels)" >&2
pack empty zstd "$work/small/setup"
for c in "${codecs[@]}"; do pack "$c" "$c" "$work/large/setup"; done

# One installer per stub and case, the packs as they are.
declare -a labels=()
for pair in $stubs; do
  label=${pair%%=*} s=${pair#*=}
  [ -f "$s" ] || { echo "no stub $s" >&2; exit 1; }
  labels+=("$label")
  for c in empty "${codecs[@]}"; do
    "$kxbuild" build --stub "$s" -o "$work/$label-$c.exe" "$work/$c"/setup.* \
      "$work/$c/manifest.txt" "$work/$c/KX6" >/dev/null
  done
  cp "$s" "$work/$label.stub"
done

# The probe does not say which work directory its run made: every new one
# goes right after its run.
ls "$wine_temp" | sort > "$work/temp-before.txt"
remove_new_work_dirs() {
  comm -13 "$work/temp-before.txt" <(ls "$wine_temp" | sort) | grep -i '^KX' \
    | sed "s|^|$wine_temp/|" >> "$made_dirs" || true
  remove_made
}

# Launch to the window shown, appended to $2.
window_run() {
  KX_SETUP_RECORD=$(win_path "$work")\\probe-record.txt \
    timeout 120 wine "$probe" "$(win_path "$work")\\timeline.csv" "$(win_path "$1")" \
    | tr -d '\r' | python3 -c 'import json,sys; print("%.3f" % json.loads(sys.stdin.read())["window_s"])' >> "$2"
  remove_new_work_dirs
}

# Launch to setup.exe and the expansion phase, appended to $2 as "setup_s expand_s".
timed_run() {
  run_installer "$1" "$work/record.txt" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
m = r["marks"]
expand = m["untar"] - m["gunzip"] if "untar" in m and "gunzip" in m else float("nan")
print("%.3f %.3f" % (r["setup_s"], expand))' >> "$2"
  remove_made
}

for label in "${labels[@]}"; do  # not timed: Wine's services up, files in the page cache
  window_run "$work/$label-empty.exe" /dev/null
  for c in "${codecs[@]}"; do timed_run "$work/$label-$c.exe" /dev/null; done
done
for ((r = 0; r < runs; r++)); do
  for label in "${labels[@]}"; do
    sync
    window_run "$work/$label-empty.exe" "$work/$label-window.txt"
    timed_run "$work/$label-empty.exe" "$work/$label-empty.txt"
    for c in "${codecs[@]}"; do sync; timed_run "$work/$label-$c.exe" "$work/$label-$c.txt"; done
  done
done

column() { awk -v n="$2" '{ print $n }' "$1" | median; }
printf '%-10s %9s %9s %8s' stub bytes window_s empty_s
for c in "${codecs[@]}"; do printf ' %9s %8s' "${c}_x_s" "${c}_s"; done
printf '\n'
for label in "${labels[@]}"; do
  printf '%-10s %9s %9s %8s' "$label" "$(stat -c %s "$work/$label.stub")" \
    "$(median < "$work/$label-window.txt")" "$(column "$work/$label-empty.txt" 1)"
  for c in "${codecs[@]}"; do
    printf ' %9s %8s' "$(column "$work/$label-$c.txt" 2)" "$(column "$work/$label-$c.txt" 1)"
  done
  printf '\n'
done
printf '\n(medians of %s rounds, each running every stub in turn; %s MiB tree)\n' "$runs" "$mib"
