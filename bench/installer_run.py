#!/usr/bin/env python3
"""One timed run of an installer under Wine, for bench_installer.sh.

    installer_run.py INSTALLER TEMP_DIR RECORD_FILE [LOG_FILE]

Starts `wine INSTALLER` and, until setup.exe has written RECORD_FILE, polls
the installer's new work directory in TEMP_DIR (the Unix path of Wine's temp
folder) to time the phases the files reveal, and reads the peak resident size
(VmHWM) of the installer's own process from /proc. Under Wine that process is
the Linux process `wine` was started as; the shared Wine services
(wineserver, explorer) serve every program and are not counted. Prints one
JSON line: seconds to setup start, peak KiB, phase end times, work directory,
and the work directory's peak disk use in KiB (allocated blocks, sampled
every KX_BENCH_DISK_EVERY_S seconds; 0 when that is not set). The sampling
walks the whole work directory: every 0.04 s that is most of a core for a
tree of 10,000 files, taken from the installer it times, so only the
benchmarks that report the disk use ask for it.

The payload is expected to carry one "setup" folder pack (".stz", ".szt" or
".sxt"), first in the table; the phase named "gunzip" is its expansion,
whatever the codec. With LOG_FILE the installer writes its log there
(--log=), and "expand_s" is the time from its "expanding the packs" line to
its "starting" line: the packs' expansion as the installer itself saw it,
also for streamed packs, which leave no intermediate file to watch.
"""

import datetime
import json
import os
import subprocess
import sys
import time

FOLDER_PACKS = ("setup.stz", "setup.szt", "setup.sxt")
POLL_S = 0.005
RUN_LIMIT_S = 300
SETUP_WAIT_S = 10
DISK_EVERY_S = float(os.environ.get("KX_BENCH_DISK_EVERY_S", "0"))


def win_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def disk_kib(directory):
    """The blocks the files below `directory` take, in KiB."""
    total = 0
    for base, _, files in os.walk(directory):
        for name in files:
            try:
                total += os.lstat(os.path.join(base, name)).st_blocks * 512
            except OSError:
                pass
    return total // 1024


def entries(directory):
    try:
        return set(os.listdir(directory))
    except OSError:
        return set()


class PhaseClock:
    """Marks when each file event is first seen, in seconds from launch."""

    def __init__(self, start):
        self.start = start
        self.marks = {}

    def mark(self, name, condition=True):
        if condition and name not in self.marks:
            self.marks[name] = round(time.monotonic() - self.start, 3)

    def seen(self, name):
        return name in self.marks


def watch(process, start, temp, before, record):
    clock, work, peak = PhaseClock(start), None, 0
    disk, disk_at = 0, 0.0
    ended = None  # the installer may end before setup.exe, which it started, writes
    while time.monotonic() - start < RUN_LIMIT_S:
        peak = max(peak, peak_kib(process.pid))
        if work is None:
            new = sorted(n for n in entries(temp) - before if n.upper().startswith("KX"))
            work = os.path.join(temp, new[0]) if new else None
            clock.mark("work_dir", work is not None)
        else:
            names = entries(work)
            packed = any(p in names for p in FOLDER_PACKS)
            clock.mark("copy", packed)
            clock.mark("gunzip", "setup.tar" in names)
            clock.mark("untar", clock.seen("gunzip") and not packed)
            clock.mark("launch", clock.seen("untar") and "setup.tar" not in names)
            if DISK_EVERY_S > 0 and time.monotonic() - disk_at >= DISK_EVERY_S:
                disk, disk_at = max(disk, disk_kib(work)), time.monotonic()
        if os.path.exists(record):
            clock.mark("setup")
            break
        if ended is None and process.poll() is not None:
            ended = time.monotonic()
        if ended is not None and time.monotonic() - ended > SETUP_WAIT_S:
            break
        time.sleep(POLL_S)
    return clock, work, peak, disk


def expansion_seconds(log):
    """From the log's "expanding the packs" line to its "starting" line."""
    stamps = {}
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            for line in f:
                text = line.split("] ", 1)[-1]
                for key in ("expanding the packs", "starting "):
                    if text.startswith(key) and key not in stamps:
                        stamps[key] = datetime.datetime.strptime(line[:23], "%Y-%m-%d %H:%M:%S.%f")
    except OSError:
        return None
    if len(stamps) < 2:
        return None
    return round((stamps["starting "] - stamps["expanding the packs"]).total_seconds(), 3)


def main():
    installer, temp, record = sys.argv[1:4]
    log = sys.argv[4] if len(sys.argv) > 4 else None
    env = dict(os.environ, WINEDEBUG="-all", KX_SETUP_RECORD=win_path(record))
    before = entries(temp)
    command = ["wine", installer]
    if log:
        if os.path.exists(log):
            os.remove(log)
        command.append("--log=" + win_path(log))
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    clock, work, peak, disk = watch(process, start, temp, before, record)
    # The peak is only final once the process has ended.
    deadline = time.monotonic() + 60
    while process.poll() is None and time.monotonic() < deadline:
        peak = max(peak, peak_kib(process.pid))
        time.sleep(0.02)
    if process.poll() is None:
        process.kill()
    print(json.dumps({"setup_s": clock.marks.get("setup"), "peak_kib": peak, "disk_kib": disk,
                      "marks": clock.marks, "work_dir": work,
                      "expand_s": expansion_seconds(log) if log else None}))
    return 0 if "setup" in clock.marks else 1


if __name__ == "__main__":
    sys.exit(main())
