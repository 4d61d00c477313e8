#!/usr/bin/env python3
"""What a deployment tool gets, end to end under Wine: the winget entry
`kxbuild manifest --winget` prints (read as YAML: the file's hash, the
switches, a response for every exit code of the README's table), and an
install run the way winget runs one, its switches as the entry gives them,
the log into a folder with blanks, quoted as winget quotes it.

    deployment_tools.py --case NAME --kxbuild K --stub S --setup E --driver D --scratch DIR
"""

import hashlib
import pathlib
import re
import subprocess
import sys

import yaml

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from e2e_harness import CaseFailure, case_table, main, win_path
from e2e_texts import EXIT_SETUP_MISSING
from run_e2e import WITHOUT_SETUP, Checks, shipped_like
from unattended import log_texts

CASES, case = case_table()

README = pathlib.Path(__file__).resolve().parent.parent.parent / "README.md"

# winget's nearest response to each exit code of the installer's own, and
# to the codes setup programs commonly end with, which "--wait" passes on.
EXPECTED_RESPONSES = {
    536870913: "contactSupport",    # the installer's own file cannot be read
    536870914: "contactSupport",    # the download is damaged
    536870915: "diskFull",
    536870916: "custom",            # no temp folder
    536870917: "custom",            # no work directory in it
    536870918: "custom",            # the work directory cannot be entered
    536870919: "custom",            # a file cannot be written (a full disk, a file in the way)
    536870920: "contactSupport",    # setup.exe is missing
    536870921: "contactSupport",    # setup.exe does not start
    536870922: "blockedByPolicy",
    536870923: "custom",            # setup.exe's end cannot be awaited
    536870924: "contactSupport",    # an unexpected error
    536870925: "invalidParameter",  # --workdir's folder cannot be made or written
    3010: "rebootRequiredToFinish",
    1641: "rebootInitiated",
    1618: "installInProgress",
}
SWITCHES = {"Silent": "--quiet --wait", "SilentWithProgress": "--wait", "Log": '--log="<LOGPATH>"'}


def winget_entry(h, installer):
    run = subprocess.run([str(h.kxbuild), "manifest", "--winget", str(installer)],
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise CaseFailure(f"kxbuild manifest failed: {run.stdout}{run.stderr}")
    document = yaml.safe_load(run.stdout)
    entries = document.get("Installers") if isinstance(document, dict) else None
    if not isinstance(entries, list) or len(entries) != 1:
        raise CaseFailure(f"not one entry under Installers:\n{run.stdout}")
    return entries[0]


def readme_exit_codes():
    """The installer's own codes, as the README's tables list them."""
    return {int(code) for code in re.findall(r"^\| (5368709\d\d) \| 0x2", README.read_text(), re.M)}


def install_as_winget_does(h, installer, entry, log, expect_setup=True):
    """The installer's command line as winget makes it: the program, the
    Silent switches, then the Log switch with <LOGPATH> put in, as typed in
    a batch file so no quoting of ours comes between."""
    command = " ".join(["%1", entry["InstallerSwitches"]["Silent"],
                        entry["InstallerSwitches"]["Log"].replace("<LOGPATH>", win_path(log))])
    batch = h.write("winget.cmd", (command + "\r\n").encode())
    result = h.run(installer, caller=("cmd", "/c", win_path(batch)), expect_setup=expect_setup)
    return result, command


@case
def winget_entry_and_silent_install(h):
    """The entry holds the file's hash, the switches, and a response for every
    exit code; installed with them, setup.exe runs, the log lands in the
    folder with blanks, and the exit code is one the entry knows."""
    items, expected = shipped_like(h)
    installer = h.build("KX6Setup.exe", items)
    entry = winget_entry(h, installer)
    checks = Checks()
    checks.equal(entry.get("InstallerType"), "exe", "InstallerType")
    checks.equal(entry.get("Architecture"), "x86", "Architecture")
    checks.equal(entry.get("InstallerSha256"),
                 hashlib.sha256(installer.read_bytes()).hexdigest().upper(), "InstallerSha256")
    checks.equal(entry.get("InstallerSwitches"), SWITCHES, "InstallerSwitches")
    codes = {row["InstallerReturnCode"]: row["ReturnResponse"]
             for row in entry.get("ExpectedReturnCodes", [])}
    checks.equal(codes, EXPECTED_RESPONSES, "ExpectedReturnCodes")
    listed = readme_exit_codes()
    checks.that(len(listed) >= 13, f"the README's exit codes: {sorted(listed)}")
    checks.equal(sorted(listed - codes.keys()), [], "README exit codes the entry does not map")
    checks.done()

    log = h.path("winget logs/Calderion 6.0.1/install.log")
    log.parent.mkdir(parents=True)
    result, command = install_as_winget_does(h, installer, entry, log)
    checks = Checks(result)
    checks.that(not result.report["hang"], "the run hung and was killed")
    checks.equal(result.report["exit_code"], 0, f"the exit code of {command!r}")
    checks.equal(len(result.records), 1, "starts of setup.exe")
    if result.record:
        checks.that(result.record.parameters()[1].endswith(
            f' "--quiet" "--wait" "--log={win_path(log)}"'),
            f"setup's parameters {result.record.parameters()[1]!r}")
        beside = {k.split("/")[0] + ("\\" if "/" in k else "") for k in expected}
        checks.equal(result.record.files, sorted(beside), "files beside setup.exe")
    if checks.that(log.is_file(), f"no log at {log}"):
        checks.equal(log_texts(checks, log)[-1], "exit code 0 (setup.exe ended)", "the log's end")
    checks.done()


@case
def winget_failure_code_is_in_the_entry(h):
    """A failure of the installer's own, installed as winget does, ends with
    a code the entry maps: the package's setup.exe is missing."""
    items, _ = shipped_like(h, with_setup=False)
    installer = h.build("KX6Setup.exe", items, flags=WITHOUT_SETUP)
    entry = winget_entry(h, installer)
    log = h.path("logs with blanks/install.log")
    log.parent.mkdir(parents=True)
    result, command = install_as_winget_does(h, installer, entry, log, expect_setup=False)
    checks = Checks(result)
    checks.equal(result.report["exit_code"], EXIT_SETUP_MISSING, f"the exit code of {command!r}")
    codes = {row["InstallerReturnCode"]: row["ReturnResponse"]
             for row in entry["ExpectedReturnCodes"]}
    checks.equal(codes.get(result.report["exit_code"]), "contactSupport", "winget's response")
    checks.equal(result.dialogs, [], "message boxes")
    checks.that(log.is_file() and "exit code 536870920 (setup.exe is missing)" in
                log.read_text(encoding="utf-8"), f"the log at {log}")
    checks.done()


if __name__ == "__main__":
    sys.exit(main("deployment", CASES))
