#!/usr/bin/env bash
# Where the time of many small files goes under Wine: the files of the
# pinned Node.js tree (about 9,300 files, bench/node_tree_env.sh) written
# from a tar held in memory (bench/stream_floor.cpp), no decoding at all,
# in rounds that take each way in turn:
#   alone    the writing thread by itself
#   busy     beside a thread that only spins, as a decoder still at work does
#   pinned   the program and Wine's server process held to one core
# and, natively, one byte sent back and forth through two pipes between two
# processes on one core and on two. Every file costs three calls to Wine's
# server (create, the file's descriptor at the first write, close); when the
# other core idles, each call waits for it to wake. The extraction makes,
# writes and closes small files on threads of their own, two or more
# (platform/file_closer.h), so those waits overlap. Were that undone, "alone"
# would again take much longer than "busy" and "pinned": the wait an
# installer of many small files loses, which a decoder that keeps a core
# busy hides.
#
#   bench/bench_small_files.sh                # 5 rounds
#   RUNS=9 NODE_TREE=/path/to/cache bench/bench_small_files.sh
#   BEFORE_FLOOR=old/stream_floor.exe bench/bench_small_files.sh
#                      # and "before": an older build's writing, alone
set -euo pipefail
runs=${RUNS:-5}
source "$(dirname "$0")/wine_run_env.sh"
source "$root/bench/node_tree_env.sh"
command -v taskset >/dev/null || { echo "no taskset (util-linux)" >&2; exit 1; }
[ -f "$floor_exe" ] || { echo "no $floor_exe: run scripts/build.sh first" >&2; exit 1; }
cache=${NODE_TREE:-$work/node}
node_tree "$cache"
echo "files: $(find "$cache/setup" -type f | wc -l); cores: $(nproc); load $(cut -d' ' -f1-3 /proc/loadavg)"

# The round trip between two processes, natively.
cat > "$work/handoff.c" <<'C'
#define _GNU_SOURCE
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
static void pin(int cpu) { cpu_set_t s; CPU_ZERO(&s); CPU_SET(cpu, &s); sched_setaffinity(0, sizeof s, &s); }
int main(int argc, char** argv) {
  int other = atoi(argv[1]), n = 20000, to[2], from[2];
  char c = 0;
  if (pipe(to) || pipe(from)) return 1;
  if (fork() == 0) {
    pin(other);
    for (int i = 0; i < n; ++i) if (read(to[0], &c, 1) != 1 || write(from[1], &c, 1) != 1) _exit(1);
    _exit(0);
  }
  pin(0);
  struct timespec a, b;
  clock_gettime(CLOCK_MONOTONIC, &a);
  for (int i = 0; i < n; ++i) if (write(to[1], &c, 1) != 1 || read(from[0], &c, 1) != 1) return 1;
  clock_gettime(CLOCK_MONOTONIC, &b);
  wait(NULL);
  printf("%.1f\n", ((b.tv_sec - a.tv_sec) * 1e9 + (b.tv_nsec - a.tv_nsec)) / n / 1000.0);
  return 0;
}
C
cc -O2 -o "$work/handoff" "$work/handoff.c"
same=$("$work/handoff" 0)
across=$([ "$(nproc)" -gt 1 ] && "$work/handoff" 1 || echo -)
echo "a round trip between two processes: ${same} us on one core, ${across} us across two"

# The server serving this prefix (the idle cmd.exe of wine_run_env.sh keeps
# it up): it works in a folder named for the prefix's device and inode.
sleep 1
key=$(printf 'server-%x-%x' $(stat -c '%d %i' "$prefix"))
server=
for pid in $(pgrep wineserver || true); do
  [ "$(basename "$(readlink "/proc/$pid/cwd" 2>/dev/null)")" = "$key" ] && server=$pid
done
[ -n "$server" ] || { echo "cannot find the Wine server of $prefix" >&2; exit 1; }
all_cores=$(taskset -p "$server" | awk '{ print $NF }')
trap 'taskset -p "$all_cores" "$server" >/dev/null 2>&1 || true; bench_cleanup' EXIT

tar -h -C "$cache/setup" -cf "$work/files.tar" .
dir=$(mktemp -d "$wine_temp/kxsmall.XXXXXX")
extra_scratch+=("$dir")
ways="alone busy pinned${BEFORE_FLOOR:+ before}"
for ((r = 0; r <= runs; r++)); do
  for way in $ways; do
    rm -rf "$dir/x"; sync
    args=(write "$(floor_win "$work/files.tar")" "$(floor_win "$dir/x")")
    case $way in
      alone) s=$(wine "$floor_exe" "${args[@]}") ;;
      before) s=$(wine "$BEFORE_FLOOR" "${args[@]}") ;;
      busy) s=$(wine "$floor_exe" "${args[@]}" busy) ;;
      pinned)
        taskset -p 1 "$server" >/dev/null
        s=$(taskset 1 wine "$floor_exe" "${args[@]}")
        taskset -p "$all_cores" "$server" >/dev/null ;;
    esac
    [ "$r" = 0 ] || echo "${s%% *}" >> "$work/$way.txt"  # the first round warms up
  done
done
for way in $ways; do
  printf '%-7s %6s s   (%s)\n' "$way" "$(floor_median < "$work/$way.txt")" "$(sort -n "$work/$way.txt" | tr '\n' ' ')"
done
