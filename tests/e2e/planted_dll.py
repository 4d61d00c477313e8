#!/usr/bin/env python3
"""A DLL planted beside the installer in a downloads folder is never loaded.

The planted DLL (planted_dll.cpp) appends its own path to the file named by
KX_PLANTED_MARKER when it is loaded. It is copied beside the installer under
the names an installer might look up there, and native DLLs are preferred
over Wine's own, as Windows would load them. Wine's load trace must show no
load from the installer's folder and the marker must stay absent, while a
control program that loads the same names without any restriction, from the
same folder, must show both: so the test can see a load when one happens.

    planted_dll.py --case installer|control --kxbuild K --stub S --setup E
                   --driver D --scratch DIR --planted P --control C
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from e2e_harness import INSTALLER_TIMEOUT_S, CaseFailure, Harness, win_path

PLANTED_NAMES = ("version.dll", "winmm.dll", "comctl32.dll", "msimg32.dll")


def prepare(h, planted):
    """The downloads folder: the planted DLLs and nothing else yet."""
    folder = h.path("Downloads")
    folder.mkdir()
    for name in PLANTED_NAMES:
        shutil.copy(planted, folder / name)
    marker = h.path("marker.txt")
    os.environ["KX_PLANTED_MARKER"] = win_path(marker)
    os.environ["WINEDEBUG"] = "+loaddll"
    os.environ["WINEDLLOVERRIDES"] = ",".join(n[:-4] for n in PLANTED_NAMES) + "=n,b"
    return folder, marker


def loads_from(folder, output):
    """Names of the DLLs the trace shows loaded from the folder."""
    prefix = win_path(folder).lower().replace("\\", "\\\\") + "\\\\"
    found = set()
    for line in output.splitlines():
        m = re.search(r'Loaded L"([^"]+)"', line)
        if m and m.group(1).lower().startswith(prefix):
            found.add(m.group(1)[len(prefix):].lower())
    return found & set(PLANTED_NAMES)


def installer_case(h, args):
    folder, marker = prepare(h, args.planted)
    h.setup_folder()
    installer = h.build("Downloads/KX6Setup.exe", [h.path("setup")])
    result = h.run(installer)
    failures = []
    if result.record is None or result.report["hang"] or result.report["exit_code"] != 0:
        failures.append("the installer did not run through to setup.exe")
    if "trace:loaddll" not in result.output:
        failures.append("no load trace in Wine's output")
    loaded = loads_from(folder, result.output)
    ran = marker.read_text(errors="replace").lower() if marker.exists() else ""
    known = set(args.known_loaded)
    for name in PLANTED_NAMES:
        seen = name in loaded or name in ran
        if seen and name not in known:
            failures.append("planted %s loaded (trace: %s, ran: %s)" % (name, name in loaded, name in ran))
        elif not seen and name in known:
            failures.append("%s is no longer loaded: drop it from --known-loaded" % name)
        elif seen:
            print("KNOWN FLAW: the planted %s is loaded while the program's imports are "
                  "resolved, before its own code can restrict the search" % name)
    return failures, result.output


def control_case(h, args):
    folder, marker = prepare(h, args.planted)
    control = folder / "control.exe"
    shutil.copy(args.control, control)
    env = dict(os.environ)
    prefix = [] if env.get("DISPLAY") else ["xvfb-run", "-a"]
    # Into a file, not a pipe: Wine's console host may hold a pipe open
    # long after the program has ended.
    log = h.path("control.log")
    try:
        with open(log, "wb") as out:
            subprocess.run(prefix + ["wine", str(control), *PLANTED_NAMES], env=env,
                           stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                           timeout=INSTALLER_TIMEOUT_S)
    except subprocess.TimeoutExpired as e:
        raise CaseFailure("the control program did not return: %s" % e)
    output = log.read_bytes().decode("latin-1")
    failures = []
    loaded = loads_from(folder, output)
    if loaded != set(PLANTED_NAMES):
        failures.append("the trace shows only %s loaded" % sorted(loaded))
    ran = marker.read_text(errors="replace").lower() if marker.exists() else ""
    missing = [n for n in PLANTED_NAMES if n not in ran]
    if missing:
        failures.append("the planted DLL did not run as %s" % missing)
    return failures, output


CASES = {"installer": installer_case, "control": control_case}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", choices=sorted(CASES), required=True)
    for tool in ("kxbuild", "stub", "setup", "driver", "scratch", "planted", "control"):
        parser.add_argument("--" + tool, required=True)
    # Loads this test knows of and tolerates for now; each must still happen.
    parser.add_argument("--known-loaded", action="append", default=[], choices=PLANTED_NAMES)
    args = parser.parse_args()
    name = "planted_dll_" + args.case
    try:
        failures, output = CASES[args.case](Harness(args, name), args)
    except CaseFailure as e:
        failures, output = [str(e)], ""
    if failures:
        traces = [line for line in output.splitlines() if "loaddll" in line]
        print("%s: FAILED\n%s\nload trace:\n%s" % (name, "\n".join(failures), "\n".join(traces)))
        return 1
    print("%s: passed" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
