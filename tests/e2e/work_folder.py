#!/usr/bin/env python3
"""A work folder of the administrator's choice ("--workdir=DIR"), end to end
under Wine: the work directory made below DIR instead of the temp folder
(DIR of any name, made with its parents, or relative to where the installer
starts), every file delivered there, setup.exe started there with every
argument, removed with "--wait"; a DIR that cannot be made or written in,
with the product's own report and exit code (also "--quiet", in the log);
the space check on DIR's volume. The temp folder is never touched.

The read-only and small disks are tmpfs mounts (root, as CI has); without
root those cases are skipped (exit code 77), and fail under CI.

    work_folder.py --case NAME --kxbuild K --stub S --setup E --driver D --scratch DIR
"""

import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from e2e_harness import case_table, digest, main, win_path
from e2e_texts import CAPTION_ERROR, EXIT_NO_SPACE, EXIT_WORK_FOLDER, OWN_OK, TEXT_NO_SPACE
from machine_faults import KIB, clear_stale_mounts, small_disk
from run_e2e import Checks, check_failed, check_ran_through, shipped_like
from unattended import log_texts, no_window_no_box

CASES, case = case_table()

# Outside the ANSI code page (1252 here), with blanks.
OUTSIDE_ANSI = "用户 ü dir"
WORDS = "the --workdir folder cannot be made or written"


def work_folder_report(folder):
    """How the Italian build's report begins: the folder, as the installer
    took it; the system's reason follows."""
    return (f"Impossibile creare la cartella {folder} indicata con --workdir o scrivere al suo "
            f"interno. Indicare un'altra cartella.\r\n\r\n")


def only_work_dir_in(checks, folder):
    made = [p for p in folder.iterdir()] if folder.is_dir() else []
    if checks.equal(len(made), 1, f"entries in {folder}") and re.fullmatch(r"KX[0-9A-F]{4}\.tmp", made[0].name):
        return made[0]
    checks.that(False, f"no work directory alone in {folder}: {made}")
    return None


def temp_untouched(checks, h):
    checks.equal(sorted(p.name for p in h.temp.iterdir()), [], "entries in the temp folder")


def check_work_folder_report(checks, result, folder):
    """One box of ours naming the folder and the system's reason; no run."""
    check_failed(checks, result, CAPTION_ERROR, work_folder_report(folder), EXIT_WORK_FOLDER)
    for box in result.dialogs:
        reason = box["text"][len(work_folder_report(folder)):]
        checks.that(len(reason) > 3 and reason.endswith("."), f"no reason after the folder: {reason!r}")
    checks.that(not result.report["main"]["visible_seen"], "the run went on without a work directory")


@case
def outside_ansi_with_parents(h):
    """DIR named outside the ANSI code page, with blanks, three levels of it
    missing: made, and the run goes through below it, setup.exe getting
    every argument; a second run with "--wait" leaves DIR empty."""
    items, expected = shipped_like(h)
    installer = h.build("KX6Setup.exe", items)
    folder = h.path(OUTSIDE_ANSI) / "new" / "deeper"
    arguments = ["--workdir=" + win_path(folder)]
    result = h.run(installer, arguments)
    checks = Checks(result)
    work_dir = only_work_dir_in(checks, folder)
    if work_dir:
        check_ran_through(checks, result, arguments, expected, work_dir=work_dir)
    temp_untouched(checks, h)
    waited = h.run(installer, ["--wait", *arguments])
    checks.result = waited
    checks.equal(waited.report["exit_code"], 0, "the waited run's exit code")
    checks.equal(len(waited.records), 1, "starts of setup.exe in the waited run")
    if waited.record and work_dir:
        checks.that(waited.record.working_directory.startswith(win_path(folder) + "\\KX"),
                    f"setup's folder {waited.record.working_directory!r}")
        checks.that(waited.record.working_directory != win_path(work_dir), "the first run's folder again")
    checks.equal(sorted(p.name for p in folder.iterdir()), [work_dir.name] if work_dir else [],
                 "entries in the folder after the waited run")
    temp_untouched(checks, h)
    checks.done()


@case
def relative_and_first_counts(h):
    """A relative DIR is taken from the folder the installer starts in; the
    first "--workdir=" that names a folder counts, and every one is passed
    on; the log (relative too) names the work directory."""
    items, expected = shipped_like(h)
    installer = h.build("KX6Setup.exe", items)
    arguments = ["--workdir=", "--workdir=rel work\\dir", "--workdir=second", "--log=run.log"]
    result = h.run(installer, arguments, cwd=h.dir)
    checks = Checks(result)
    folder = h.path("rel work") / "dir"
    work_dir = only_work_dir_in(checks, folder)
    if work_dir:
        check_ran_through(checks, result, arguments, expected, work_dir=work_dir)
        texts = log_texts(checks, h.path("run.log"))
        checks.that(f"work directory: {win_path(work_dir)}" in texts, f"the log: {texts}")
    checks.that(not h.path("second").exists(), "a later --workdir was made")
    temp_untouched(checks, h)
    checks.done()


@case
def long_folder(h):
    """DIR of about 230 characters, made whole: the work directory still
    fits MAX_PATH, the files in its deep folders do not, and all arrive."""
    deep = "/".join(["aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd", "eeeeeeeeee",
                     "ffffffffff", "gggggggggg", "Ελληνικά.txt"])
    items, expected = shipped_like(h)
    h.write(f"tree/{deep}", b"deep\r\n")
    items.append(h.path("tree"))
    expected[deep] = digest(b"deep\r\n")
    folder = h.dir
    while len(win_path(folder)) < 190:
        folder /= "w" * 40
    folder /= "w" * (230 - len(win_path(folder)) - 1)
    arguments = ["--workdir=" + win_path(folder)]
    result = h.run(h.build("KX6Setup.exe", items), arguments)
    checks = Checks(result)
    work_dir = only_work_dir_in(checks, folder)
    if work_dir:
        check_ran_through(checks, result, arguments, expected, work_dir=work_dir)
        longest = max(len(win_path(p)) for p in work_dir.rglob("*"))
        checks.that(longest > 300, f"the longest delivered path has only {longest} characters")
    temp_untouched(checks, h)
    checks.done()


@case
def below_a_file(h):
    """DIR below a file: the product's own box names DIR (with its real
    letters) and the system's reason; nothing is made, the file stays, and
    setup.exe is not started."""
    items, _ = shipped_like(h)
    taken = h.path("Ménard") / "taken"
    taken.parent.mkdir()
    taken.write_bytes(b"a file where a folder should be\r\n")
    folder = taken / "work"
    result = h.run(h.build("KX6Setup.exe", items), ["--workdir=" + win_path(folder)],
                   answers=["click:" + OWN_OK], expect_setup=False)
    checks = Checks(result)
    check_work_folder_report(checks, result, win_path(folder))
    checks.equal(taken.read_bytes(), b"a file where a folder should be\r\n", "the file in the way")
    checks.equal(sorted(p.name for p in taken.parent.iterdir()), ["taken"], "entries beside the file")
    temp_untouched(checks, h)
    checks.done()


@case
def read_only_disk(h):
    """DIR on a read-only disk: where DIR stands but nothing can be made in
    it, the box; where DIR itself (named outside the ANSI code page) cannot
    be made, with "--quiet", no window and no box, the code, and the log
    says it all, the name with its real letters."""
    items, _ = shipped_like(h)
    installer = h.build("KX6Setup.exe", items)
    disk = h.path("disk")
    disk.mkdir()
    log = h.path("run.log")
    with small_disk(disk, 64 * KIB, read_only=True):
        boxed = h.run(installer, ["--workdir=" + win_path(disk)], answers=["click:" + OWN_OK],
                      expect_setup=False)
        quiet = h.run(installer, ["--quiet", "--workdir=" + win_path(disk / OUTSIDE_ANSI),
                                  "--log=" + win_path(log)], expect_setup=False)
    checks = Checks(boxed)
    check_work_folder_report(checks, boxed, win_path(disk))
    checks.result = quiet
    no_window_no_box(checks, quiet)
    checks.equal(quiet.report["exit_code"], EXIT_WORK_FOLDER, "the quiet run's exit code")
    checks.that(quiet.record is None, "setup.exe was started")
    texts = log_texts(checks, log)
    reason = f'Cannot create the folder "{win_path(disk / OUTSIDE_ANSI)}". '
    checks.that(any(t.startswith(f"failed: {WORDS}: {reason}") for t in texts), f"the log: {texts}")
    box = work_folder_report(win_path(disk / OUTSIDE_ANSI)).replace("\r\n\r\n", " | ")
    checks.that(any(t.startswith(f"message (not shown, --quiet): {CAPTION_ERROR}: {box}") for t in texts),
                f"the box's text is not in the log: {texts}")
    checks.equal(texts[-1:], [f"exit code {EXIT_WORK_FOLDER} ({WORDS})"], "the log's last line")
    temp_untouched(checks, h)
    checks.done()


@case
def space_on_its_volume(h):
    """DIR on a disk too small for the packs, the temp folder on a large one:
    the room is DIR's volume's, said before anything is copied, and the work
    directory goes."""
    items, _ = shipped_like(h)
    installer = h.build("KX6Setup.exe", items)
    disk = h.path("small")
    disk.mkdir()
    with small_disk(disk, 200 * KIB):
        result = h.run(installer, ["--workdir=" + win_path(disk / "work")], answers=["click:" + OWN_OK],
                       expect_setup=False)
        left = sorted(p.name for p in (disk / "work").iterdir()) if (disk / "work").is_dir() else None
    checks = Checks(result)
    check_failed(checks, result, CAPTION_ERROR, TEXT_NO_SPACE, EXIT_NO_SPACE)
    if result.dialogs:
        text = result.dialogs[0]["text"]
        checks.that("sono disponibili 200,0 KB" in text or "sono disponibili 199," in text,
                    f"the space free is not the small disk's: {text!r}")
    checks.equal(left, [], "entries left in the folder")
    temp_untouched(checks, h)
    checks.done()


if __name__ == "__main__":
    sys.exit(main("work folder", CASES, before=lambda args: clear_stale_mounts(args.scratch, args.case)))
