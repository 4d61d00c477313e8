#!/usr/bin/env bash
# How the installer's window answers while it unpacks a large installer, and
# what that costs: under Wine, on real program files (Wine's own 32-bit
# Windows DLLs, about 550 MB, as one ".stz" pack beside the stand-in
# setup.exe), for each stub given, side by side:
#   setup_s    launch to setup.exe started, median of $RUNS runs (no probe)
#   worst_ms   the longest answer to a message sent to the main window every
#              10 ms (bench/response_probe.cpp), one run with the probe
#   over150    how many answers took longer than 150 ms
#   positions  distinct progress-bar positions the probe saw
#   back       times the bar was seen further back than before
#   phases     seconds from launch at which each step ends (see
#              bench_installer.sh): start scan copy gunzip untar
#
#   bench/bench_responsiveness.sh                          # the current stub
#   STUBS="before=out/base/kxstub.exe after=build/win/app/kxstub.exe" \
#     bench/bench_responsiveness.sh                        # side by side
#   RUNS=5 FILES=/some/folder bench/bench_responsiveness.sh
#   CODEC=zstd bench/bench_responsiveness.sh               # a streamed pack
#
# The installers are built with kxbuild into out/responsiveness (not
# tracked) and kept while their stub is unchanged; the probe's timelines
# (seconds, answer ms, bar position) are left there too.
set -euo pipefail
source "$(dirname "$0")/wine_run_env.sh"
probe=$root/build/win/bench/response_probe.exe
files=${FILES:-/usr/lib/i386-linux-gnu/wine/i386-windows}
stubs=${STUBS:-"current=$stub"}
runs=${RUNS:-3}
codec=${CODEC:-gzip}
out=$root/out/responsiveness/$codec
[ -f "$probe" ] || { echo "no $probe: run scripts/build.sh first" >&2; exit 1; }
[ -d "$files" ] || { echo "no $files to pack" >&2; exit 1; }
mkdir -p "$out"

# The probe does not say which work directory its run made: every new one
# goes right after its run (each holds about 550 MB).
ls "$wine_temp" | sort > "$work/temp-before.txt"
remove_new_work_dirs() {
  comm -13 "$work/temp-before.txt" <(ls "$wine_temp" | sort) | grep -i '^KX' \
    | sed "s|^|$wine_temp/|" >> "$made_dirs" || true
  remove_made
}

# The setup folder: setup.exe and a version text beside the program files.
tree=$out/setup
if [ ! -f "$tree/.complete" ]; then
  rm -rf "$tree"
  mkdir -p "$tree/bin"
  cp -al "$files/." "$tree/bin/" 2>/dev/null || cp -r "$files/." "$tree/bin/"
  printf 'version 6.0.1\r\n' > "$tree/version.txt"
  touch "$tree/.complete"
fi
cp "$setup_exe" "$tree/setup.exe"
printf 'files: setup.stz KX6\r\n' > "$out/manifest.txt"
[ -f "$out/KX6" ] || head -c 4096 /dev/urandom > "$out/KX6"

# One installer per stub, rebuilt only when its stub changed.
declare -a labels=()
for pair in $stubs; do
  label=${pair%%=*} stub=${pair#*=}
  [ -f "$stub" ] || { echo "no stub $stub" >&2; exit 1; }
  labels+=("$label")
  exe=$out/$label.exe
  if ! cmp -s "$stub" "$out/$label.stub" || [ ! -f "$exe" ]; then
    echo "building $exe" >&2
    "$kxbuild" build --codec "$codec" --stub "$stub" -o "$exe" "$tree" "$out/manifest.txt" "$out/KX6" >/dev/null
    cp "$stub" "$out/$label.stub"
  fi
done

win_path() { printf 'Z:%s' "$(readlink -f "$1" | tr / '\\')"; }

# One timed run without the probe: appends its JSON line to $2.
timed_run() {
  local exe=$1 log=$2
  run_installer "$exe" "$work/record.txt" >> "$log"
  remove_made
}

# One run under the probe: prints its JSON line, leaves the timeline.
probe_run() {
  local exe=$1 timeline=$2
  KX_SETUP_RECORD=$(win_path "$work")\\probe-record.txt \
    timeout 600 wine "$probe" "$(win_path "$out")\\$(basename "$timeline")" "$(win_path "$exe")" \
    | tr -d '\r'
  remove_new_work_dirs
}

# Medians of the timed runs: "setup_s start scan copy gunzip untar".
summarise() {
  python3 - "$1" <<'PY'
import json, statistics, sys
runs = [json.loads(l) for l in open(sys.argv[1])]
med = lambda xs: statistics.median(xs) if xs else float("nan")
values = [med([r["setup_s"] for r in runs])]
values += [med([r["marks"][m] for r in runs if m in r["marks"]])
           for m in ["work_dir", "copy", "gunzip", "untar", "launch"]]
print(" ".join("%.2f" % v for v in values))
PY
}

field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$1" "$2"; }

for label in "${labels[@]}"; do : > "$work/$label.runs"; done
# Not timed: reads each installer into the page cache.
for label in "${labels[@]}"; do timed_run "$out/$label.exe" /dev/null; done
# Alternating, so a busy moment of the machine falls on each alike.
for ((r = 0; r < runs; r++)); do
  for label in "${labels[@]}"; do sync; timed_run "$out/$label.exe" "$work/$label.runs"; done
done

printf 'payload: %s as one .stz; installers in %s\n\n' "$files" "$out"
printf '%-10s %6s %8s | %8s %7s %9s %4s | %6s %6s %6s %6s %6s\n' \
  stub size_MB setup_s worst_ms over150 positions back start scan copy gunzip untar
for label in "${labels[@]}"; do
  sync
  json=$(probe_run "$out/$label.exe" "$out/$label-timeline.csv")
  [ -z "${VERBOSE:-}" ] || echo "  probe: $json" >&2
  read -r setup_s p_start p_scan p_copy p_gunzip p_untar <<< "$(summarise "$work/$label.runs")"
  printf '%-10s %6s %8s | %8s %7s %9s %4s | %6s %6s %6s %6s %6s\n' "$label" \
    "$(( $(stat -c %s "$out/$label.exe") / 1000000 ))" "$setup_s" \
    "$(field "$json" worst_answer_ms)" "$(field "$json" answers_over_150ms)" \
    "$(field "$json" bar_positions)" "$(field "$json" bar_backwards)" \
    "$p_start" "$p_scan" "$p_copy" "$p_gunzip" "$p_untar"
done
printf '\n(setup_s and phases: medians of %s runs without the probe; the rest: one run with it)\n' "$runs"
