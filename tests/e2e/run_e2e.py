#!/usr/bin/env python3
"""End-to-end cases of the real installer under Wine.

Each case builds its installer with the builder tool (or damages one by
hand), runs it through the window driver, and checks what the user would see
(message boxes, their captions and buttons), what the setup program received
(command line, working directory, files) and what is left in the temp folder.

    run_e2e.py --case NAME --kxbuild K --stub S --setup E --driver D --scratch DIR
    run_e2e.py --check-cases "a;b;c"   (the CMake list names the same cases)
"""

import gzip
import json
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
# The icon files the builder's tests make.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from make_stamped_installers import icon_file  # noqa: E402
from e2e_harness import (CaseFailure, ansi, case_table, digest, main, pack, tree, unix_path,
                         win_path, x_error_hint)
from e2e_texts import (CAPTION_DECOMPRESSION, CAPTION_WARNING, END_MARKER, EXIT_DAMAGED,
                       EXIT_SETUP_MISSING, EXIT_SOURCE_UNREADABLE, NOTE_THE_PATH, OWN_OK,
                       START_MARKER, TEXT_DAMAGED, TEXT_FILE_DAMAGED, TEXT_NO_SETUP, TITLE)


def work_dir_of(notice):
    """The work directory in the text of the "--nodelete" path notice."""
    return unix_path(notice.splitlines()[-1].strip())

CASES, case = case_table()


class Checks:
    """Collects every failed expectation of a case, so one run tells all."""

    def __init__(self, result=None):
        self.failures = []
        self.result = result

    def that(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition

    def equal(self, actual, expected, what):
        return self.that(actual == expected, f"{what}: expected {expected!r}, got {actual!r}")

    def done(self):
        if not self.failures:
            return
        details = ""
        if self.result:
            details = "driver report:\n" + json.dumps(self.result.report, indent=2)
            details += "\nwine output:\n" + self.result.output[-3000:]
            details += x_error_hint(self.result.output)
        raise CaseFailure("\n".join(self.failures) + "\n" + details)


# --- payloads ---------------------------------------------------------------

def shipped_like(h, with_setup=True):
    """Packs like the shipped payload: one ".stz" (setup.exe and a version
    text), ".itz", ".ptz", ".upz", a ".txt" manifest, and a last pack
    without an extension. Returns (items, expected work directory tree)."""
    # Mostly incompressible data, with the end marker text inside one pack.
    itz = h.write("KX6.itz", h.random_bytes(300_000))
    ptz = h.write("KX6.ptz", h.random_bytes(40_000) + END_MARKER + h.random_bytes(9_000))
    manifest = h.write("manifest.txt", b"KX6.itz\r\nKX6.ptz\r\nKX6.upz\r\nKX6\r\n")
    upz = h.write("KX6.upz", b"upz " * 5000)
    last = h.write("KX6", h.random_bytes(3_000))
    folder = h.setup_folder(with_setup)
    items = [itz, ptz, folder, manifest, upz, last]
    expected = {p.name: digest(p.read_bytes()) for p in (itz, ptz, manifest, upz, last)}
    expected.update(tree(folder))
    return items, expected


# The builder refuses an installer that would not start setup.exe unless told
# it is meant.
WITHOUT_SETUP = ("--without-setup",)


def expected_parameters(result, arguments):
    main = result.report["main"]
    left, top = main["rect"][0], main["rect"][1]
    return f"/p {left},{top}" + "".join(f' "{a}"' for a in arguments)


def ended_normally(checks, result, exit_code=0):
    """The installer ended by itself, with 0 when setup.exe started and with
    the failure's own code after a report of ours: no crash, no hang."""
    checks.that(not result.report["hang"], "the installer hung and was killed")
    checks.equal(result.report["exit_code"], exit_code, "the installer's exit code")


def only_planned_dialogs(checks, result):
    checks.that(not result.report["hang"], "the installer hung and was killed")
    checks.that(result.report["started"], "the installer did not start: " + result.report["start_error"])
    for d in result.dialogs:
        checks.that(d["planned"], f"unplanned message box {ansi(d['caption'])!r} ({d['class']})")
        checks.that(d["answered"], f"box {ansi(d['caption'])!r} has no button for {d['answer']!r}")
        checks.that(d["closed"], f"box {ansi(d['caption'])!r} did not go away")


def check_ran_through(checks, result, arguments, expected_tree, work_dir=None):
    """setup.exe started in the one work directory, with its files and the
    "/p" position of the main window followed by the quoted arguments."""
    only_planned_dialogs(checks, result)
    ended_normally(checks, result)
    record = result.record
    if not checks.that(record is not None, "setup.exe was not started (no record)"):
        return
    checks.equal(len(result.records), 1, "starts of setup.exe")
    if work_dir is None:
        if not checks.equal(len(result.work_dirs), 1, "work directories made"):
            return
        work_dir = result.work_dirs[0]
    checks.equal(unix_path(record.working_directory), work_dir, "setup's working directory")
    checks.equal(record.program_directory, record.working_directory, "setup's program directory")
    program, parameters = record.parameters()
    checks.equal(program.lower(), (record.working_directory + "\\setup.exe").lower(), "program")
    main = result.report["main"]
    if checks.that(main["visible_seen"], "the main window was never seen"):
        checks.equal(parameters, expected_parameters(result, arguments), "setup's parameters")
    checks.equal(tree(work_dir), expected_tree, "work directory content")
    # The stand-in lists its own folder: files, and folders with a "\\".
    beside = {k.split("/")[0] + ("\\" if "/" in k else "") for k in expected_tree}
    checks.equal(record.files, sorted(beside), "files beside setup.exe")


def check_failed(checks, result, caption, text, exit_code):
    """One box of ours with the stop report's caption, text and one button; no
    setup; the failure's exit code."""
    only_planned_dialogs(checks, result)
    boxes = [(d["class"], ansi(d["caption"]), d["buttons"]) for d in result.dialogs]
    checks.equal(boxes, [("TfrmMsgBox", caption, [OWN_OK])], "message boxes")
    texts = [ansi(d["text"]) for d in result.dialogs]
    checks.that(len(texts) == 1 and texts[0].startswith(text), f"message text {texts!r}")
    checks.equal(len(result.records), 0, "starts of setup.exe after a failure")
    ended_normally(checks, result, exit_code)


def run_to_report(h, installer, caption, text, exit_code, arguments=(), left=None, **run_options):
    """A run that must end in one report of ours (answered with its button),
    no setup and the failure's exit code; `left`: the one work directory's
    expected files. Returns the checks, still open, and the result."""
    result = h.run(installer, arguments, answers=["click:" + OWN_OK], expect_setup=False,
                   **run_options)
    checks = Checks(result)
    check_failed(checks, result, caption, text, exit_code)
    if left is not None and checks.equal(len(result.work_dirs), 1, "work directories left"):
        checks.equal(tree(result.work_dirs[0]), left, "work directory content")
    return checks, result


# --- runs that go through ---------------------------------------------------

@case
def full_payload(h):
    items, expected = shipped_like(h)
    result = h.run(h.build("KX6Setup.exe", items))
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    checks.equal(result.dialogs, [], "message boxes")
    # The window stands centred on the screen.
    (left, top, right, bottom), (width, height) = result.report["main"]["rect"], result.report["screen"]
    checks.that(abs(left - (width - (right - left)) // 2) <= 1, f"window left {left} not centred")
    checks.that(abs(top - (height - (bottom - top)) // 2) <= 1, f"window top {top} not centred")
    checks.done()


@case
def stamped_release(h):
    """An installer stamped with its release's version, names and icon (its
    resources rewritten, its relocations moved) runs as any other."""
    items, expected = shipped_like(h)
    icon = h.write("release.ico", icon_file({16: (200, 30, 30), 32: (30, 120, 200)}))
    stamp = ("--product-version", "2.3.4.5", "--product-name", "Acme Tool",
             "--company", "Società Ωμέγα", "--description", "Acme Tool Setup", "--icon", str(icon))
    result = h.run(h.build("AcmeSetup.exe", items, flags=stamp))
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    checks.equal(result.dialogs, [], "message boxes")
    checks.done()


@case
def default_temp(h):
    """The work directory is a new KX*.tmp folder in the user's temp folder."""
    items, expected = shipped_like(h)
    result = h.run(h.build("KX6Setup.exe", items), own_temp=False)
    checks = Checks(result)
    record = result.record
    if checks.that(record is not None, "setup.exe was not started (no record)"):
        name = record.working_directory
        work_dir = unix_path(name)
        try:
            checks.that(re.fullmatch(r"C:\\users\\[^\\]+\\Temp\\KX[0-9A-F]{1,4}\.tmp", name, re.I),
                        f"work directory {name!r} is not a KX*.tmp folder in the user's temp")
            check_ran_through(checks, result, [], expected, work_dir=work_dir)
        finally:
            # Only the folder this run made; other runs may share the prefix.
            if re.fullmatch(r"KX[0-9A-F]{1,4}\.tmp", work_dir.name, re.I):
                shutil.rmtree(work_dir, ignore_errors=True)
    checks.done()


@case
def nodelete_blank_path(h):
    """"--nodelete" shows the work directory first; a close request to the
    main window is refused; both arguments reach setup.exe quoted."""
    items, expected = shipped_like(h)
    arguments = ["--nodelete", "C:\\x y"]
    result = h.run(h.build("KX6Setup.exe", items), arguments, answers=["click:" + OWN_OK],
                   close_main=True)
    checks = Checks(result)
    check_ran_through(checks, result, arguments, expected)
    checks.that(result.report["main"]["close_sent_on_show"], "no WM_CLOSE reached the main window")
    if checks.equal(len(result.dialogs), 1, "message boxes") and result.record:
        box = result.dialogs[0]
        checks.equal((box["class"], ansi(box["caption"]), box["buttons"]),
                     ("TfrmMsgBox", TITLE, [OWN_OK]), "the path notice")
        checks.equal(ansi(box["text"]), NOTE_THE_PATH + "\r\n" + result.record.working_directory,
                     "the path notice's text")
    checks.done()


@case
def activation_during_run(h):
    """The main window activated again and again while the run goes on (its
    messages are processed inside the run): one run, one start of setup.exe."""
    items, expected = shipped_like(h)
    big = h.write("big.bin", h.random_bytes(3_000_000))
    expected[big.name] = digest(big.read_bytes())
    result = h.run(h.build("KX6Setup.exe", [big] + items), activate_main=True)
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    checks.that(result.report["main"]["activations_sent"] >= 3,
                f"activations sent: {result.report['main']['activations_sent']}")
    checks.done()


@case
def other_case_switches(h):
    """Arguments that only look like the switches are passed on and switch nothing."""
    items, expected = shipped_like(h)
    arguments = ["--DEBUG", "--debug=1", "--NODELETE", "-nodelete"]
    result = h.run(h.build("KX6Setup.exe", items), arguments)
    checks = Checks(result)
    check_ran_through(checks, result, arguments, expected)
    checks.done()


@case
def debug_source(h):
    """"--debug" reads the packs from test\\autoinstall.exe beside the program."""
    items, expected = shipped_like(h)
    h.build("test/autoinstall.exe", items)
    installer = h.path("KX6Setup.exe")
    installer.write_bytes(h.stub.read_bytes())  # the program itself carries nothing
    result = h.run(installer, ["--debug"])
    checks = Checks(result)
    check_ran_through(checks, result, ["--debug"], expected)
    checks.done()


@case
def signed(h):
    """An installer signed with a throw-away certificate: osslsigncode and
    kxbuild verify find the signature whole and over every pack, and it runs
    through."""
    items, expected = shipped_like(h)
    unsigned = h.build("unsigned.exe", items)
    key, cert, installer = h.path("key.pem"), h.path("cert.pem"), h.path("KX6Setup.exe")
    for command in (["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                     "-out", cert, "-days", "2", "-subj", "/CN=KX e2e test"],
                    ["osslsigncode", "sign", "-certs", cert, "-key", key, "-in", unsigned,
                     "-out", installer]):
        run = subprocess.run(list(map(str, command)), capture_output=True, text=True)
        if run.returncode != 0:
            raise CaseFailure(f"{command[0]} failed: {run.stdout}{run.stderr}")
    checks = Checks()
    checks.that(installer.read_bytes()[-7:] != END_MARKER, "the signature was not appended")
    # The signature holds, and covers every pack.
    for command, said in (
            (["osslsigncode", "verify", "-CAfile", cert, installer], "Signature verification: ok"),
            ([h.kxbuild, "verify", installer], "signature: its hash covers every pack")):
        run = subprocess.run(list(map(str, command)), capture_output=True, text=True)
        checks.that(run.returncode == 0 and said in run.stdout,
                    f"{command[0]} {command[1]}: exit {run.returncode}\n{run.stdout}{run.stderr}")
    result = h.run(installer)
    checks.result = result
    check_ran_through(checks, result, [], expected)
    checks.done()


@case
def expand_kinds(h):
    """".sgz" packs are expanded (in any case), ".str" packs extracted."""
    folder = h.setup_folder()
    text = b"line of the manual\r\n" * 3000
    sgz = h.write("manual.SGZ", gzip.compress(text, mtime=0))
    font = h.random_bytes(7000)
    tar = h.write_ustar("extras.str", [("fonts/a.ttf", font), ("b.ini", b"[b]\r\n")])
    result = h.run(h.build("KX6Setup.exe", [sgz, tar, folder]))
    checks = Checks(result)
    expected = {"manual": digest(text), "b.ini": digest(b"[b]\r\n"), "fonts/a.ttf": digest(font)}
    expected.update(tree(folder))
    record_files = sorted(["manual", "b.ini", "fonts\\", *tree(folder)])
    only_planned_dialogs(checks, result)
    ended_normally(checks, result)
    checks.equal(len(result.records), 1, "starts of setup.exe")
    if checks.that(result.record is not None and len(result.work_dirs) == 1, "setup.exe not started"):
        checks.equal(tree(result.work_dirs[0]), expected, "work directory content")
        checks.equal(result.record.files, record_files, "files beside setup.exe")
    checks.done()


# --- failure rows -----------------------------------------------------------

@case
def no_payload(h):
    """The bare program: the archive is damaged; the work directory, empty,
    does not stay."""
    installer = h.path("KX6Setup.exe")
    installer.write_bytes(h.stub.read_bytes())
    checks, result = run_to_report(h, installer, CAPTION_WARNING, TEXT_DAMAGED, EXIT_DAMAGED)
    checks.equal(result.work_dirs, [], "work directories left")
    checks.done()


@case
def truncated(h):
    """A download cut short: damaged archive, nothing extracted, no work
    directory left."""
    items, _ = shipped_like(h)
    whole = h.build("whole.exe", items).read_bytes()
    installer = h.write("KX6Setup.exe", whole[:-1000])
    checks, result = run_to_report(h, installer, CAPTION_WARNING, TEXT_DAMAGED, EXIT_DAMAGED)
    checks.equal(result.work_dirs, [], "work directories left")
    checks.done()


@case
def debug_source_missing(h):
    """"--debug" without test\\autoinstall.exe: the work directory is removed."""
    items, _ = shipped_like(h)
    checks, result = run_to_report(h, h.build("KX6Setup.exe", items), CAPTION_DECOMPRESSION,
                                   TEXT_FILE_DAMAGED, EXIT_SOURCE_UNREADABLE, ["--debug"])
    checks.equal(result.work_dirs, [], "work directories left")
    checks.done()


@case
def setup_missing(h):
    """No setup.exe among the packs: the packs stay for the user; the main
    window refuses a close request while the report is up."""
    items, expected = shipped_like(h, with_setup=False)
    checks, result = run_to_report(h, h.build("KX6Setup.exe", items, flags=WITHOUT_SETUP),
                                   CAPTION_WARNING, TEXT_NO_SETUP, EXIT_SETUP_MISSING, left=expected,
                                   close_main=True)
    if result.dialogs:
        box = result.dialogs[0]
        checks.that(box["main_close_sent"] and box["main_alive_after_close"],
                    "the main window did not stay open on WM_CLOSE")
    checks.done()


@case
def damaged_expansion(h):
    """A ".sgz" pack whose compressed data changed in transit: the
    damaged-archive report, no half-expanded file (the pack stays as it
    came), no setup started."""
    folder = h.setup_folder()
    packed = bytearray(gzip.compress(h.random_bytes(200_000), mtime=0))
    packed[len(packed) // 2] ^= 0x10
    # The plain pack format, the pack put in by hand: the builder refuses a
    # gzip pack that does not expand whole.
    built = h.build("built.exe", [folder], flags=("--no-record",)).read_bytes()
    installer = h.write("KX6Setup.exe", built + pack("manual.sgz", bytes(packed)))
    checks, _ = run_to_report(h, installer, CAPTION_WARNING, TEXT_DAMAGED, EXIT_DAMAGED,
                              left={**tree(folder), "manual.sgz": digest(bytes(packed))})
    checks.done()


@case
def damaged_record_link(h):
    """With the integrity record, the middle of a gzip pack is left to the
    stream's own check, so the damage shows while it expands, after a tar pack
    made its folders: everything extracted goes, folders too, but a link
    planted in the work directory is not followed out of it."""
    folder = h.setup_folder()
    extras = h.write_ustar("extras.str", [("fonts/a.ttf", b"font"), ("docs/deep/b.txt", b"b")])
    manual = h.write("manual.sgz", gzip.compress(h.random_bytes(200_000), mtime=0))
    good = bytearray(h.build("good.exe", [folder, extras, manual]).read_bytes())
    head = START_MARKER + b"@manual.sgz\n"
    data_at = good.rfind(head) + len(head)
    good[data_at + len(manual.read_bytes()) // 2] ^= 0x10  # the record sums the ends alone
    installer = h.write("KX6Setup.exe", bytes(good))
    outside = h.path("outside")
    outside.mkdir()
    (outside / "keep.txt").write_bytes(b"keep\r\n")
    planted = []

    def plant(notice):
        link = work_dir_of(notice) / "outside-link"
        link.symlink_to(outside, target_is_directory=True)
        planted.append(link)

    result = h.run(installer, ["--nodelete"], answers=["click:" + OWN_OK, "click:" + OWN_OK],
                   expect_setup=False, hold=plant)
    checks = Checks(result)
    only_planned_dialogs(checks, result)
    boxes = [ansi(d["caption"]) for d in result.dialogs]
    checks.equal(boxes, [TITLE, CAPTION_WARNING], "message boxes (notice, report)")
    if len(result.dialogs) == 2:
        checks.that(ansi(result.dialogs[1]["text"]).startswith(TEXT_DAMAGED), "the damaged report")
    checks.that(result.record is None, "setup.exe was started")
    ended_normally(checks, result, EXIT_DAMAGED)
    checks.equal(len(planted), 1, "links planted")
    checks.equal((outside / "keep.txt").read_bytes(), b"keep\r\n", "the file the link points to")
    for work_dir in result.work_dirs:
        # Wine will not remove the link itself; all else is gone.
        left = sorted(p.name for p in work_dir.iterdir())
        checks.that(left in ([], ["outside-link"]), f"left in the work directory: {left}")
    checks.done()


def hostile_pack(h, name):
    """A valid installer with one more pack whose name leaves the work
    directory (the builder refuses such names, so it is appended by hand).
    The valid installer is built once per case. Nothing is copied, and the
    empty work directory does not stay."""
    whole = h.path("whole.exe")
    if not whole.is_file():
        items, _ = shipped_like(h)
        h.build(whole.name, items)
    installer = h.write("KX6Setup.exe", whole.read_bytes() + pack(name, b"evil data\r\n"))
    checks, result = run_to_report(h, installer, CAPTION_WARNING, TEXT_DAMAGED, EXIT_DAMAGED)
    checks.equal(result.work_dirs, [], f"{name}: work directories left")
    strays = [str(p) for p in h.dir.rglob("evil.txt")]
    checks.equal(strays, [], f"{name}: files written outside the work directory")
    checks.done()


@case
def hostile_parent(h):
    hostile_pack(h, "..\\evil.txt")


@case
def hostile_absolute(h):
    hostile_pack(h, win_path(h.path("evil.txt")))


@case
def hostile_device_name(h):
    """Pack names that Windows takes for a device: written there, the pack
    would vanish and the run go on as if it were in place."""
    for name in ("CON .txt", "com\u00b9.log", "Lpt0", "aux"):
        hostile_pack(h, name)


@case
def hostile_derived_name(h):
    """Packs whose expansion target folds onto another file: "setup.exe."
    is setup.exe, and so is "SETUP.EXE"; "kx6.ITZ" is the pack KX6.itz."""
    for name in ("setup.exe..sgz", "setup.exe.sgz", "SETUP.EXE.sgz", "kx6.ITZ.sgz"):
        hostile_pack(h, name)


@case
def hostile_tar_entry(h):
    """A tar pack holding an entry the installer refuses: the damaged-archive
    report, setup.exe (already in place) not started, nothing outside the
    work directory."""
    folder = h.setup_folder()
    # The plain pack format, the tar put in by hand: the builder refuses it.
    built = h.build("built.exe", [folder], flags=("--no-record",)).read_bytes()
    for entry in ("../evil.txt", "docs/../../evil.txt", "CON .txt", "sub/lpt\u00b2.txt", "setup.exe."):
        tar = h.write_ustar("extras.str", [("good.txt", b"good\r\n"), (entry, b"evil\r\n"),
                                           ("after.txt", b"after\r\n")])
        installer = h.write("KX6Setup.exe", built + pack("extras.str", tar.read_bytes()))
        checks, result = run_to_report(h, installer, CAPTION_WARNING, TEXT_DAMAGED, EXIT_DAMAGED)
        if checks.equal(len(result.work_dirs), 1, "work directories"):
            left = tree(result.work_dirs[0])
            checks.that("after.txt" not in left, f"{entry}: the walk went on past it: {sorted(left)}")
        strays = [str(p) for p in h.dir.rglob("evil.txt")]
        checks.equal(strays, [], f"{entry}: files written outside the work directory")
        checks.done()


@case
def esc_answers(h):
    """The stop report also goes away by Esc and by closing its frame."""
    items, _ = shipped_like(h, with_setup=False)
    installer = h.build("KX6Setup.exe", items, flags=WITHOUT_SETUP)
    checks = Checks()
    for answer in ("esc", "close"):
        result = h.run(installer, answers=[answer], expect_setup=False)
        checks.result = result
        check_failed(checks, result, CAPTION_WARNING, TEXT_NO_SETUP, EXIT_SETUP_MISSING)
    checks.done()


if __name__ == "__main__":
    sys.exit(main("e2e", CASES))
