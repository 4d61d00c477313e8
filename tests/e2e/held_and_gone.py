#!/usr/bin/env python3
"""Other programs and cleaning tools, end to end under Wine: a temp folder
that is gone or cannot be made, and a program that holds every new file for
a moment, as on-access virus scanners and indexers do.

    held_and_gone.py --case NAME --kxbuild K --stub S --setup E --driver D --scratch DIR
                     --scanner kx_held_file_scanner.exe
"""

import gzip
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from e2e_harness import CaseFailure, case_table, digest, main, tree, win_path
from e2e_texts import CAPTION_ERROR, EXIT_TEMP_FOLDER, OWN_OK, TEXT_FOLDER
from run_e2e import Checks, check_ran_through, only_planned_dialogs, shipped_like

CASES, case = case_table()

SCANNER_HOLD_MS = 300
SCANNER_RUNS = 5
SCANNER_START_S = 30  # Wine may start slowly on a busy machine
SCANNER_LIMIT_S = 120  # the scanner ends by itself after this


@case
def temp_gone(h):
    """TEMP names a folder a cleaning tool deleted, parents and all: it is
    made again and the run goes through."""
    items, expected = shipped_like(h)
    temp = h.temp / "gone" / "AppData" / "Local" / "Temp"
    result = h.run(h.build("KX6Setup.exe", items), temp=temp)
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    checks.that(temp.is_dir(), "the temp folder was not made")
    checks.done()


@case
def temp_blocked(h):
    """A temp folder that cannot be made (a file stands where its parent
    would be): the product's own box names the folder, with its real
    letters, and the system's reason; nothing is written, and setup.exe is
    not started."""
    items, _ = shipped_like(h)
    (h.temp / "Ménard").mkdir()
    blocker = h.temp / "Ménard" / "blocked"
    blocker.write_bytes(b"a file where a folder should be\r\n")
    temp = blocker / "Temp"
    result = h.run(h.build("KX6Setup.exe", items), answers=["click:" + OWN_OK], expect_setup=False,
                   temp=temp)
    checks = Checks(result)
    only_planned_dialogs(checks, result)
    heading = TEXT_FOLDER + f'\r\n\r\nCannot create the temp folder "{win_path(temp)}". '
    boxes = [(d["class"], d["caption"], d["buttons"]) for d in result.dialogs]
    checks.equal(boxes, [("TfrmMsgBox", CAPTION_ERROR, [OWN_OK])], "message boxes")
    for box in result.dialogs:
        checks.that(box["text"].startswith(heading), f"the box's text {box['text']!r}")
        reason = box["text"][len(heading):]
        checks.that(len(reason) > 3 and reason.endswith("."), f"no reason after the folder: {reason!r}")
    checks.equal(result.report["exit_code"], EXIT_TEMP_FOLDER, "exit code (no run)")
    checks.that(not result.report["main"]["visible_seen"], "the run went on without a work directory")
    checks.that(result.record is None, "setup.exe was started")
    checks.equal(blocker.read_bytes(), b"a file where a folder should be\r\n", "the file in the way")
    checks.equal(sorted(p.name for p in blocker.parent.iterdir()), ["blocked"], "the case's temp folder")
    checks.done()


class Scanner:
    """The scanner program, watching `folder` under Wine for the length of a
    with-block; its report is read at the end."""

    def __init__(self, h, folder):
        self.h, self.folder = h, folder
        self.ready, self.stop, self.report = (h.path("scanner." + n) for n in ("ready", "stop", "report"))

    def __enter__(self):
        for f in (self.ready, self.stop, self.report):
            f.unlink(missing_ok=True)
        command = ["wine", self.h.args.scanner, "--watch", win_path(self.folder),
                   "--ready", win_path(self.ready), "--stop", win_path(self.stop),
                   "--report", win_path(self.report), "--hold-ms", str(SCANNER_HOLD_MS),
                   "--max-seconds", str(SCANNER_LIMIT_S)]
        env = dict(os.environ, WINEDEBUG=os.environ.get("WINEDEBUG", "-all"))
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace")
        deadline = time.monotonic() + SCANNER_START_S
        while not self.ready.is_file():
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.process.kill()
                raise CaseFailure("the scanner did not start: " + self.process.communicate()[0])
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        self.stop.write_bytes(b"")
        try:
            self.process.communicate(timeout=SCANNER_START_S)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.communicate()
        return False

    def held(self):
        """The files it held, as the report names them."""
        if not self.report.is_file():
            raise CaseFailure("the scanner wrote no report")
        lines = self.report.read_bytes().decode("utf-8").splitlines()
        return [line[len("held: "):] for line in lines if line.startswith("held: ")]


@case
def scanner_runs(h):
    """Every new file is held for 300 ms by another program, reading and
    sharing reads and writes but not deletion: over several runs each one
    delivers every file, starts setup.exe, and leaves no consumed pack."""
    items, expected = shipped_like(h)
    manual = b"manual text\r\n" * 2000
    sgz = h.write("manual.sgz", gzip.compress(manual, mtime=0))
    extras = h.write_ustar("extras.str", [("fonts/a.ttf", b"font a"), ("fonts/b.ttf", b"font b")])
    expected.update({"manual": digest(manual), "fonts/a.ttf": digest(b"font a"),
                     "fonts/b.ttf": digest(b"font b")})
    installer = h.build("KX6Setup.exe", items + [sgz, extras])
    checks = Checks()
    with Scanner(h, h.temp) as scanner:
        for run in range(SCANNER_RUNS):
            for earlier in h.work_dirs():
                shutil.rmtree(earlier)
            result = h.run(installer)
            checks.result = result
            before = len(checks.failures)
            check_ran_through(checks, result, [], expected)
            if len(checks.failures) > before:
                checks.failures.append(f"(run {run + 1} of {SCANNER_RUNS})")
    held = scanner.held()
    # The scanner was in the way: it held the consumed packs of every run.
    consumed = [name for name in held if name.rsplit("\\", 1)[-1] in ("setup.stz", "manual.sgz", "extras.str")]
    checks.that(len(consumed) >= SCANNER_RUNS * 2,
                f"the scanner held only {len(consumed)} consumed packs: {held}")
    checks.done()


if __name__ == "__main__":
    sys.exit(main("held and gone", CASES, tools=("scanner",)))
