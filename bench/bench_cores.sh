#!/usr/bin/env bash
# zstd and xz installers decoded on several threads, side by side with an
# older builder and stub (one zstd frame, one decoder thread) in one run
# under Wine. For each codec: the installer's size; launch to setup.exe
# started and the packs' expansion as the installer's log times it
# ("expanding the packs" to "starting"), medians of RUNS rounds in which
# every installer runs once, in turn; and the installer process's peak
# memory. The new installer runs with its decoder threads forced to each
# count in THREADS (KX_DECODE_THREADS; 8 on two cores shows the memory of a
# larger machine). Then, in the same run, what estimates for more cores rest
# on (bench/stream_floor.cpp): the new pack decoded on one thread into
# memory, and its files written from memory alone (and beside a busy core);
# the expansion on N cores is about the larger of one thread's decoding over
# N and the writing.
#
#   BEFORE_KXBUILD=old/kxbuild BEFORE_STUB=old/kxstub.exe bench/bench_cores.sh  # Wine's DLLs
#   NODE=1 BEFORE_KXBUILD=... BEFORE_STUB=... bench/bench_cores.sh   # the pinned Node.js tree
#   SOURCE=some/tree RUNS=7 THREADS="1 2" CODECS=zstd ... bench/bench_cores.sh
#   KEEP=dir ...    # keeps the installers built there, and takes them from there next time
#
# The older builder and stub come from a checkout of an older commit, for
# example `git worktree add ../before COMMIT` and its scripts/build.sh
# host:kxbuild win:kxstub. The default levels compress slowly: building the
# four installers of 550 MB takes some 20 minutes on two cores (KEEP saves it).
set -euo pipefail
runs=${RUNS:-5}
threads_list=${THREADS:-"1 2 8"}
codecs=${CODECS:-"zstd xz"}
source "$(dirname "$0")/wine_run_env.sh"
before_kxbuild=${BEFORE_KXBUILD:-$root/build/before-src/build/host/tools/kxbuild}
before_stub=${BEFORE_STUB:-$root/build/before-src/build/win/app/kxstub.exe}
for f in "$before_kxbuild" "$before_stub" "$floor_exe"; do
  [ -f "$f" ] || { echo "no $f (see the head of $0)" >&2; exit 1; }
done

files=$work/setup
if [ -n "${NODE:-}" ]; then
  source "$root/bench/node_tree_env.sh"
  node_tree "${NODE_TREE:-$work/node}"
  files=${NODE_TREE:-$work/node}/setup
else
  mkdir -p "$files" && cp -r "${SOURCE:-/usr/lib/i386-linux-gnu/wine/i386-windows}"/. "$files/"
  cp "$setup_exe" "$files/setup.exe"
fi
echo "payload: $(du -sb "$files" | cut -f1) bytes in $(find "$files" -type f | wc -l) files"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

keep=${KEEP:-$work/installers}
mkdir -p "$keep"
# installer CODEC WHICH: the installer, built once (by this tree or the older one).
installer() {
  local out=$keep/$1-$2.exe
  if [ ! -f "$out" ]; then
    if [ "$2" = before ]; then
      "$before_kxbuild" build --codec "$1" --stub "$before_stub" -o "$out" "$files" >/dev/null
    else
      "$kxbuild" build --codec "$1" --stub "$stub" -o "$out" "$files" >/dev/null
    fi
  fi
  echo "$out"
}

# The rows: "codec which threads" (threads empty for the older stub).
rows=()
for codec in $codecs; do
  installer "$codec" before >/dev/null
  installer "$codec" after >/dev/null
  rows+=("$codec before -")
  for t in $threads_list; do rows+=("$codec after $t"); done
done

# Rounds: every row once, in turn; the first round warms up and is dropped.
for ((r = 0; r <= runs; r++)); do
  for row in "${rows[@]}"; do
    read -r codec which t <<< "$row"
    sync
    if [ "$t" = - ]; then
      line=$(run_installer "$(installer "$codec" "$which")" "$work/record.txt" "$work/run.log")
    else
      line=$(KX_DECODE_THREADS=$t run_installer "$(installer "$codec" "$which")" "$work/record.txt" \
        "$work/run.log")
    fi
    remove_made
    [ "$r" = 0 ] || echo "$line" >> "$work/$codec-$which-$t.jsonl"
  done
done

# stats FILE: "setup_s min max expand_s peak_MiB".
stats() {
  python3 - "$1" <<'PY'
import json, statistics, sys
runs = [json.loads(l) for l in open(sys.argv[1])]
setup = [r["setup_s"] for r in runs]
expand = [r["expand_s"] for r in runs if r["expand_s"] is not None]
print("%.3f %.3f %.3f %.3f %d" % (statistics.median(setup), min(setup), max(setup),
                                  statistics.median(expand) if expand else float("nan"),
                                  max(r["peak_kib"] for r in runs) // 1024))
PY
}

printf '%-5s %-7s %7s %11s %8s %15s %8s %7s %9s\n' codec stub threads bytes setup_s "(min-max)" \
  expand_s time_x peak_MiB
declare -A before_s
for row in "${rows[@]}"; do
  read -r codec which t <<< "$row"
  read -r s lo hi e peak < <(stats "$work/$codec-$which-$t.jsonl")
  [ "$which" = after ] || before_s[$codec]=$s
  printf '%-5s %-7s %7s %11s %8s %15s %8s %7s %9s\n' "$codec" "$which" "$t" \
    "$(stat -c %s "$(installer "$codec" "$which")")" "$s" "($lo-$hi)" "$e" \
    "$(ratio "$s" "${before_s[$codec]}")" "$peak"
done

# The floor under the new installers, and the estimate for more cores. The
# writing is timed twice: alone, and beside a thread that keeps the other
# core busy. Under Wine each file costs three calls to its server process;
# when the other core idles, each call waits for it to wake (on this
# machine's virtual cores some 70 us against 3 us on the same core), and a
# decoder still at work hides that, as a spinning thread does.
write_s=$(floor_write_s "$files")
busy_s=$(floor_write_s "$files" busy)
echo "files written from memory alone: $write_s s; beside a busy core: $busy_s s"
for codec in $codecs; do
  rm -rf "$work/raw" && "$kxbuild" extract "$(installer "$codec" after)" "$work/raw" >/dev/null
  decode_s=$(floor_decode_s "$(ls "$work"/raw/setup.s*)")
  awk -v c="$codec" -v d="$decode_s" -v w="$write_s" 'BEGIN {
    printf "%s: one thread decodes the pack in %.3f s; on paper, the expansion on", c, d
    for (n = 1; n <= 8; n *= 2) {
      e = d / n > w ? d / n : w
      printf " %d cores %.2f s (%s)%s", n, e, (d / n > w ? "decoding" : "writing"), (n < 8 ? "," : "\n")
    }
  }'
done
