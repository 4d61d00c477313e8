#!/usr/bin/env python3
"""Unattended installs, end to end under Wine: "--wait" (setup.exe's exit
code through a caller's "start /wait", the work directory removed, kept with
"--nodelete", files a process setup.exe left running holds left in place, the
window answering meanwhile), "--quiet" (no window, no box, the outcome in the
exit code) and "--log=FILE" (the run's steps, one line each).

The stand-in setup program ends as a case asks through its environment
(KX_SETUP_EXIT, KX_SETUP_SLEEP_MS, KX_SETUP_HOLD_MS: tests/fixture_setup).

    unattended.py --case NAME --kxbuild K --stub S --setup E --driver D --scratch DIR
"""

import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from e2e_harness import CaseFailure, case_table, main, tree, unix_path, win_path
from e2e_texts import (CAPTION_ERROR, CAPTION_WARNING, EXIT_DAMAGED, EXIT_SETUP_MISSING,
                       EXIT_TEMP_FOLDER, NOTE_THE_PATH, OWN_OK, TEXT_DAMAGED, TEXT_FOLDER,
                       TEXT_NO_SETUP, TITLE)
from run_e2e import WITHOUT_SETUP, Checks, shipped_like

CASES, case = case_table()

# Wine's own command interpreter as the caller that waits: its "start /wait"
# ends with the exit code of what it started.
START_WAIT = ("cmd", "/c", "start", "/wait")
# A quiet run that fails ends within this (launch included, a busy machine).
QUIET_FAILURE_MS = 5000
# The message box classes: ours and the system's.
BOX_CLASSES = ("TfrmMsgBox", "#32770")
# One line of the log: local time, its offset from UTC, the process, the text.
LOG_LINE = re.compile(r"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}) ([+-]\d\d:\d\d) \[(\d+)\] (.*)")

TEXT_RUN_AGAIN = "Se \u00e8 stato scaricato da Internet occorre ripetere l'operazione."


def installer(h, name="KX6Setup.exe", with_setup=True):
    items, expected = shipped_like(h, with_setup)
    flags = () if with_setup else WITHOUT_SETUP
    return h.build(name, items, flags=flags), expected


def no_window_no_box(checks, result):
    checks.that(not result.report["hang"], "the installer hung and was killed")
    checks.equal(result.dialogs, [], "message boxes")
    boxes = [c for c in result.report["classes_seen"] if c in BOX_CLASSES]
    checks.equal(boxes, [], "message box windows seen")
    checks.that(not result.report["main"]["visible_seen"], "the main window was shown")


def log_runs(checks, raw):
    """The runs in the log's bytes, each a list of its lines' texts (a run
    begins with its "started: " line), every line checked for its form and
    for its run's process number."""
    text = raw.decode("utf-8")  # a line that is no UTF-8 fails here
    checks.that(text.endswith("\r\n"), "the log does not end with CR LF")
    runs, process = [], None
    for line in text.split("\r\n")[:-1]:
        m = LOG_LINE.fullmatch(line)
        if not checks.that(m is not None, f"a log line of another form: {line!r}"):
            continue
        if m.group(4).startswith("started: ") or not runs:
            runs.append([])
            process = m.group(3)
        checks.equal(m.group(3), process, f"the process of {line!r}")
        runs[-1].append(m.group(4))
    return runs


def log_texts(checks, path):
    """The texts of a log of one run."""
    runs = log_runs(checks, path.read_bytes())
    checks.equal(len(runs), 1, "runs in the log")
    return runs[0] if runs else []


def work_dir_logged(texts):
    for t in texts:
        if t.startswith("work directory: "):
            return t[len("work directory: "):]
    raise CaseFailure(f"no work directory in the log: {texts}")


@case
def start_wait_passes_exit_codes(h):
    """`cmd /c start /wait KX6Setup.exe --wait`: the caller sees setup.exe's
    exit code (done, restart needed, restart started, a failure), and the
    work directory is gone afterwards; with and without "--quiet"."""
    built, _ = installer(h)
    if " " in win_path(built):
        raise CaseFailure("start takes a quoted first argument for a title: the path must have no blank")
    checks = Checks()
    for code, more in ((0, []), (3010, ["--quiet"]), (1641, []), (1603, ["--quiet"])):
        arguments = ["--wait", *more]
        result = h.run(built, arguments, caller=START_WAIT,
                       environment={"KX_SETUP_EXIT": code, "KX_SETUP_SLEEP_MS": 1000})
        checks.result = result
        checks.that(not result.report["hang"], f"{code}: the run hung and was killed")
        checks.equal(result.report["exit_code"], code, f"the exit code start /wait saw for setup's {code}")
        checks.equal(len(result.records), 1, f"{code}: starts of setup.exe")
        if result.record:
            quoted = "".join(f' "{a}"' for a in arguments)
            checks.that(result.record.parameters()[1].endswith(quoted),
                        f"{code}: setup's parameters {result.record.parameters()[1]!r}")
        checks.equal(result.work_dirs, [], f"{code}: work directories left")
    checks.done()


@case
def wait_window_answers(h):
    """While setup.exe runs, the installer's window stays and answers; the
    installer ends after setup.exe, with its code, and removes its files."""
    built, _ = installer(h)
    result = h.run(built, ["--wait"], probe_main=True,
                   environment={"KX_SETUP_EXIT": 1641, "KX_SETUP_SLEEP_MS": 3000})
    checks = Checks(result)
    checks.that(not result.report["hang"], "the installer hung and was killed")
    checks.equal(result.report["exit_code"], 1641, "the installer's exit code")
    checks.equal(result.dialogs, [], "message boxes")
    main_window = result.report["main"]
    checks.that(main_window["visible_seen"], "the main window was never seen")
    checks.that(main_window["probes"] >= 15, f"the window was asked {main_window['probes']} times")
    checks.equal(main_window["probes_unanswered"], 0, "probes the window left unanswered")
    checks.that(result.report["elapsed_ms"] >= 3000,
                f"ended {result.report['elapsed_ms']} ms after its start, before setup.exe")
    checks.equal(len(result.records), 1, "starts of setup.exe")
    checks.equal(result.work_dirs, [], "work directories left")
    checks.done()


@case
def wait_nodelete_keeps_work_dir(h):
    """"--wait --nodelete": setup.exe's code, and the work directory stays whole."""
    built, expected = installer(h)
    result = h.run(built, ["--wait", "--nodelete"], answers=["click:" + OWN_OK],
                   environment={"KX_SETUP_EXIT": 3010})
    checks = Checks(result)
    checks.that(not result.report["hang"], "the installer hung and was killed")
    checks.equal(result.report["exit_code"], 3010, "the installer's exit code")
    checks.equal([(d["caption"], d["answered"]) for d in result.dialogs], [(TITLE, True)],
                 "message boxes (the path notice)")
    if checks.equal(len(result.work_dirs), 1, "work directories left") and result.record:
        checks.equal(unix_path(result.record.working_directory), result.work_dirs[0], "setup's folder")
        checks.equal(tree(result.work_dirs[0]), expected, "work directory content")
    checks.done()


@case
def wait_leaves_held_files(h):
    """setup.exe leaves a process of its own running that holds a file: that
    file stays, nothing is said, the rest goes, and the installer ends with
    setup.exe's code without waiting for the hold to end."""
    built, expected = installer(h)
    result = h.run(built, ["--wait"], environment={"KX_SETUP_EXIT": 3010, "KX_SETUP_HOLD_MS": 12000})
    checks = Checks(result)
    checks.that(not result.report["hang"], "the installer hung and was killed")
    checks.equal(result.report["exit_code"], 3010, "the installer's exit code")
    checks.equal(result.dialogs, [], "message boxes")
    # Waiting out the hold would take 10 s a file; the hold lasts 12 s.
    checks.that(result.report["elapsed_ms"] < 9000,
                f"ended after {result.report['elapsed_ms']} ms: it waited on the held file")
    if checks.equal(len(result.work_dirs), 1, "work directories left"):
        left = set(tree(result.work_dirs[0]))
        checks.that("held.dat" in left, f"the held file went: {sorted(left)}")
        # Only what the running process holds: its file, and its own program.
        checks.that(left <= {"held.dat", "setup.exe"}, f"files that were free stayed: {sorted(left)}")
    checks.done()


@case
def quiet_damaged_download(h):
    """"--quiet" on a download cut short: no window, no box, the damaged
    download's code within seconds, nothing left; the log says why."""
    items, _ = shipped_like(h)
    whole = h.build("whole.exe", items).read_bytes()
    cut = h.write("KX6Setup.exe", whole[:-1000])
    log = h.path("run.log")
    result = h.run(cut, ["--quiet", "--log=" + win_path(log)], expect_setup=False)
    checks = Checks(result)
    no_window_no_box(checks, result)
    checks.equal(result.report["exit_code"], EXIT_DAMAGED, "the installer's exit code")
    checks.that(result.report["elapsed_ms"] < QUIET_FAILURE_MS, f"ended after {result.report['elapsed_ms']} ms")
    checks.equal(result.work_dirs, [], "work directories left")
    checks.that(result.record is None, "setup.exe was started")
    texts = log_texts(checks, log)
    checks.that(any(t.startswith("failed: the download is damaged") for t in texts), f"the log: {texts}")
    checks.that(f"message (not shown, --quiet): {CAPTION_WARNING}: {TEXT_DAMAGED} | {TEXT_RUN_AGAIN}" in texts,
                f"the box's text is not in the log: {texts}")
    checks.equal(texts[-1:], [f"exit code {EXIT_DAMAGED} (the download is damaged)"], "the log's last line")
    checks.done()


@case
def quiet_temp_blocked(h):
    """"--quiet" where no temp folder can be made: no box at start-up either,
    the temp folder's code, the reason in the log."""
    built, _ = installer(h)
    blocker = h.temp / "blocked"
    blocker.write_bytes(b"a file where a folder should be\r\n")
    temp = blocker / "Temp"
    log = h.path("run.log")
    result = h.run(built, ["--quiet", "--log=" + win_path(log)], expect_setup=False, temp=temp)
    checks = Checks(result)
    no_window_no_box(checks, result)
    checks.equal(result.report["exit_code"], EXIT_TEMP_FOLDER, "the installer's exit code")
    checks.that(result.record is None, "setup.exe was started")
    texts = log_texts(checks, log)
    reason = f'Cannot create the temp folder "{win_path(temp)}". '
    checks.that(any(t.startswith("failed: the temp folder cannot be found or made: " + reason) for t in texts),
                f"the log: {texts}")
    checks.that(any(t.startswith(f"message (not shown, --quiet): {CAPTION_ERROR}: {TEXT_FOLDER} | {reason}")
                    for t in texts), f"the box's text is not in the log: {texts}")
    checks.equal(texts[-1:], [f"exit code {EXIT_TEMP_FOLDER} (the temp folder cannot be found or made)"],
                 "the log's last line")
    checks.done()


@case
def quiet_nodelete_runs_through(h):
    """"--quiet --nodelete" on a good installer: setup.exe starts with the
    arguments, 0, no window and no box; the path notice is in the log."""
    built, expected = installer(h)
    log = h.path("run.log")
    arguments = ["--quiet", "--nodelete", "--log=" + win_path(log)]
    result = h.run(built, arguments)
    checks = Checks(result)
    no_window_no_box(checks, result)
    checks.equal(result.report["exit_code"], 0, "the installer's exit code")
    checks.equal(len(result.records), 1, "starts of setup.exe")
    if result.record and checks.equal(len(result.work_dirs), 1, "work directories"):
        parameters = result.record.parameters()[1]
        quoted = "".join(f' "{a}"' for a in arguments)
        checks.that(re.fullmatch(r"/p -?\d+,-?\d+" + re.escape(quoted), parameters), f"parameters {parameters!r}")
        checks.equal(tree(result.work_dirs[0]), expected, "work directory content")
        texts = log_texts(checks, log)
        notice = f"message (not shown, --quiet): {TITLE}: {NOTE_THE_PATH} | {result.record.working_directory}"
        checks.that(notice in texts, f"the path notice is not in the log: {texts}")
    checks.done()


@case
def log_lines(h):
    """Two runs append to one log named relative to where they start, with
    a name outside the ANSI code page: each line stamped, each step in
    order, the failure named in words, the exit code last."""
    bad, _ = installer(h, "bad/KX6Setup.exe", with_setup=False)  # before setup.exe joins the folder
    good, _ = installer(h, "good/KX6Setup.exe")
    name = "\u0436\u0443\u0440\u043d\u0430\u043b \u2603.log"
    log = h.path(name)
    log.write_bytes(b"an earlier line\r\n")
    option = "--log=" + name
    first = h.run(good, ["--wait", option], cwd=h.dir, environment={"KX_SETUP_EXIT": 3010})
    second = h.run(bad, ["--quiet", option], cwd=h.dir, expect_setup=False)
    checks = Checks(second)
    checks.equal((first.report["exit_code"], second.report["exit_code"]), (3010, EXIT_SETUP_MISSING),
                 "the exit codes")
    earlier = b"an earlier line\r\n"
    checks.that(log.read_bytes().startswith(earlier), "the log was not appended to")
    runs = log_runs(checks, log.read_bytes()[len(earlier):])
    if not checks.equal(len(runs), 2, "runs in the log"):
        checks.done()
    tails, work_dirs = [], []
    for texts, program, arguments in ((runs[0], good, ["--wait", option]),
                                      (runs[1], bad, ["--quiet", option])):
        work_dir = work_dir_logged(texts)
        quoted = "".join(f' "{a}"' for a in arguments)
        start = [f"started: {win_path(program)}{quoted}",
                 f"work directory: {work_dir}",
                 f"checking the packs of {win_path(program)}",
                 f"copying 6 packs into {work_dir}",
                 "expanding the packs"]
        checks.equal(texts[:5], start, "the first steps")
        setup = work_dir + "\\setup.exe"
        checks.that(len(texts) > 5 and re.fullmatch(re.escape(f"starting {setup} /p ") + r"-?\d+,-?\d+" +
                                                    re.escape(quoted), texts[5]),
                    f"the start's line: {texts[5:6]}")
        tails.append(texts[6:])
        work_dirs.append(work_dir)
    checks.equal(tails[0], ["setup.exe started; waiting for it to end",
                            "setup.exe ended with exit code 3010",
                            f"work directory removed: {work_dirs[0]}",
                            "exit code 3010 (setup.exe ended)"], "the waited run's last lines")
    tail = tails[1]
    checks.that(len(tail) == 3 and tail[0].startswith("failed: setup.exe is missing: ") and
                tail[1] == f"message (not shown, --quiet): {CAPTION_WARNING}: {TEXT_NO_SETUP}" and
                tail[2] == f"exit code {EXIT_SETUP_MISSING} (setup.exe is missing)",
                f"the failed run's last lines: {tail}")
    checks.equal([p.name for p in h.dir.rglob("*.log")], [name], "log files (none in the work directory)")
    checks.done()


if __name__ == "__main__":
    sys.exit(main("unattended", CASES))
