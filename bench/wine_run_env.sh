# Sourced by the benchmarks that run installers under Wine: the built tools,
# a display (where there is none, the benchmark starts again inside a private
# one), the Wine prefix's temp folder, where the installers make their work
# directories, and what every such benchmark sets up around its runs.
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

# The benchmark's scratch folder $work and the work directories its installer
# runs made (several hundred MB each for large payloads) go at exit, with any
# path added to extra_scratch; remove_made takes the runs' ones at once.
work=$(mktemp -d "${TMPDIR:-/tmp}/kxbench.XXXXXX")
made_dirs=$work/made-work-dirs.txt
: > "$made_dirs"
extra_scratch=()
remove_made() {
  local d
  while read -r d; do [ -n "$d" ] && rm -rf -- "$d"; done < "$made_dirs"
  : > "$made_dirs"
}
bench_cleanup() {
  exec 9>&-  # the idle cmd.exe reads end of input and ends
  remove_made
  rm -rf "$work" "${extra_scratch[@]}"
}
trap bench_cleanup EXIT

# Wine's services end a few seconds after the last Windows process; a cold
# start costs about a second, which would land on whichever run came after a
# long pause. An idle cmd.exe, waiting for input that never comes, keeps them
# up for the whole benchmark.
mkfifo "$work/keep-wine-up"
wine cmd.exe < "$work/keep-wine-up" >/dev/null 2>&1 &
exec 9> "$work/keep-wine-up"

# run_installer EXE RECORD [LOG]: one run through bench/installer_run.py.
# Prints its JSON line and lists its work directory for removal; a failed run
# ends the benchmark.
run_installer() {
  local line status=0
  rm -f "$2"
  line=$(python3 "$root/bench/installer_run.py" "$1" "$wine_temp" "$2" ${3:+"$3"}) || status=$?
  python3 -c 'import json,sys; print(json.loads(sys.argv[1])["work_dir"] or "")' "$line" \
    >> "$made_dirs" 2>/dev/null || true
  [ "$status" = 0 ] || { echo "installer run failed: $line" >&2; exit 1; }
  echo "$line"
}

# run_installer_rounds EXE: `runs` runs of EXE (default 1), their JSON lines
# into $work/runs.jsonl, each run's work directory removed after it.
run_installer_rounds() {
  local exe=$1 i
  : > "$work/runs.jsonl"
  for ((i = 0; i < ${runs:-1}; i++)); do
    # The last run's files and removals are written out first: the disk's
    # own backlog would otherwise land on whichever run comes next.
    sync
    run_installer "$exe" "$work/record.txt" >> "$work/runs.jsonl"
    remove_made
  done
}

# "a / b" to two places.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# Each half of a streamed installer's work alone (bench/stream_floor.cpp),
# the median of `runs` runs after one that warms up: floor_write_s DIR, its
# files written from a tar held in memory (floor_write_s DIR busy: with a
# thread spinning beside the writing); floor_decode_s PACK, the pack decoded
# into memory on one thread.
floor_exe=$root/build/win/bench/stream_floor.exe
floor_win() { echo "Z:$(echo "$1" | tr / '\\')"; }
floor_median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
floor_write_s() {
  local dir i
  tar -h -C "$1" -cf "$work/floor.tar" .  # links as the files they name, as the builder packs them
  dir=$(mktemp -d "$wine_temp/kxfloor.XXXXXX")
  extra_scratch+=("$dir")
  for ((i = 0; i <= ${runs:-1}; i++)); do
    rm -rf "$dir/x"; sync
    wine "$floor_exe" write "$(floor_win "$work/floor.tar")" "$(floor_win "$dir/x")" ${2:+"$2"} |
      cut -d' ' -f1
  done | tail -n "${runs:-1}" | floor_median
  rm -rf "$dir" "$work/floor.tar"
}
floor_decode_s() {
  local i
  for ((i = 0; i <= ${runs:-1}; i++)); do
    wine "$floor_exe" decode "$(floor_win "$1")" | cut -d' ' -f1
  done | tail -n "${runs:-1}" | floor_median
}
