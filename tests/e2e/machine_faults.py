#!/usr/bin/env python3
"""Faults of the machine, end to end under Wine: a temp folder on a full or
read-only disk, a read-only file in the way, a work directory that cannot be
entered, a setup program that cannot be started. Every run must end in its
report, with the process gone, no short file left to look whole, and
setup.exe never started.

The small disks are tmpfs mounts over the case's temp folder, so this needs
root (as CI has); without it the cases are skipped (exit code 77).

    machine_faults.py --case NAME --kxbuild K --stub S --setup E --driver D --scratch DIR
"""

import contextlib
import gzip
import lzma
import pathlib
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from e2e_harness import CaseSkipped, ansi, case_table, digest, main, tree, unix_path
from e2e_texts import (CAPTION_ERROR, CAPTION_WARNING, END_MARKER, EXIT_FILE_ERROR, EXIT_NO_SPACE,
                       EXIT_SETUP_NOT_STARTABLE, EXIT_WORK_DIR_NOT_ENTERED, EXIT_WORK_DIR_NOT_MADE,
                       NOTE_THE_PATH, OWN_OK, TEXT_CANNOT_CREATE, TEXT_CANNOT_WRITE, TEXT_FOLDER,
                       TEXT_NO_SETUP, TEXT_NO_SPACE, TITLE)
from run_e2e import (Checks, check_failed, check_ran_through, ended_normally, only_planned_dialogs,
                     run_to_report, shipped_like)

KIB = 1024

CASES, case = case_table()


# --- small disks ------------------------------------------------------------

def mounts_below(directory):
    prefix = str(directory) + "/"
    with open("/proc/mounts") as f:
        points = [line.split()[1] for line in f]
    return [p for p in points if p.startswith(prefix)]


def unmount(point):
    if subprocess.run(["umount", point], capture_output=True).returncode != 0:
        subprocess.run(["umount", "-l", point], capture_output=True)  # still busy: detach it


def clear_stale_mounts(scratch, name):
    """A run killed inside its disk leaves the mount; the next run starts clean."""
    for point in sorted(mounts_below(pathlib.Path(scratch).resolve() / name), reverse=True):
        unmount(point)


@contextlib.contextmanager
def small_disk(directory, size, read_only=False):
    """`directory` on a tmpfs of `size` bytes for the length of the block."""
    options = f"size={size},mode=0777" + (",ro" if read_only else "")
    run = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "kx-e2e-disk", str(directory)],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise CaseSkipped(f"cannot mount a tmpfs here (needs root): {run.stderr.strip()}")
    try:
        yield
    finally:
        unmount(str(directory))


@contextlib.contextmanager
def read_only_file(path):
    """Read-only even for root, who ignores a file's missing write bits
    (and Wine, run as root, with it): the file bound read-only over itself."""
    path.chmod(0o444)  # what Wine shows as the read-only attribute
    for command in (["mount", "--bind", path, path], ["mount", "-o", "remount,bind,ro", path]):
        run = subprocess.run(list(map(str, command)), capture_output=True, text=True)
        if run.returncode != 0:
            unmount(str(path))
            raise CaseSkipped(f"cannot bind a file read-only here (needs root): {run.stderr.strip()}")
    try:
        yield
    finally:
        unmount(str(path))


# --- shared checks ----------------------------------------------------------

def check_write_failure(checks, result, text, file_name):
    """One box of ours: caption ERRORE, the failed file named with the
    system's reason (not a success), no setup started, the file error's code."""
    check_failed(checks, result, CAPTION_ERROR, text, EXIT_FILE_ERROR)
    if result.dialogs:
        message = ansi(result.dialogs[0]["text"])
        checks.that(file_name in message, f"the report does not name {file_name}: {message!r}")
        # The reason is the failure's own, not a later call's success.
        checks.that("Success" not in message and "completed successfully" not in message
                    and message.rstrip().endswith("."), f"the report gives no reason: {message!r}")


def only_work_dir(checks, result):
    if checks.equal(len(result.work_dirs), 1, "work directories made"):
        return result.work_dirs[0]
    return None


def check_no_short_files(checks, work_dir, expected):
    """Every file left is one the payload holds whole; `expected` maps
    names to (size, digest) of the whole files."""
    for name, got in tree(work_dir).items():
        checks.that(got == expected.get(name), f"{name} left in the work directory is not whole: "
                                               f"{got}, expected {expected.get(name)}")


# --- a full disk ------------------------------------------------------------

def check_no_space(checks, result):
    """One box of ours before anything was copied: the volume, the space
    needed and the space free; no work directory left, no setup started."""
    check_failed(checks, result, CAPTION_ERROR, TEXT_NO_SPACE, EXIT_NO_SPACE)
    if result.dialogs:
        text = ansi(result.dialogs[0]["text"])
        shown = re.fullmatch(r"Spazio su disco insufficiente su (\S+): l'installazione richiede "
                             r"(\d+,\d [KMGT]B), sono disponibili (\d+,\d [KMGT]B)\. Liberare "
                             r"spazio su disco e ripetere l'operazione\.", text)
        checks.that(shown, f"the report {text!r}")
    checks.equal(result.work_dirs, [], "work directories left")
    return result


@case
def disk_too_small(h):
    """A disk too small for the packs themselves (300 kB and more on 200
    KiB): said before the first pack is copied."""
    items, _ = shipped_like(h)
    installer = h.build("KX6Setup.exe", items)
    with small_disk(h.temp, 200 * KIB):
        result = h.run(installer, answers=["click:" + OWN_OK], expect_setup=False)
    checks = Checks(result)
    check_no_space(checks, result)
    if result.dialogs:
        checks.that("sono disponibili 200,0 KB" in ansi(result.dialogs[0]["text"])
                    or "sono disponibili 199," in ansi(result.dialogs[0]["text"]),
                    "the space free is not the disk's")
    checks.done()


@case
def disk_too_small_for_expansion(h):
    """Room for the packs, not for what they expand to (4 MB from a few kB
    on 2 MB): the record says so before the first pack is copied."""
    folder = h.setup_folder()
    pack = h.write("manual.szs", subprocess.run(["zstd", "-q", "-c"], input=b"\0" * (4 * KIB * KIB),
                                                capture_output=True, check=True).stdout)
    installer = h.build("KX6Setup.exe", [folder, pack])
    with small_disk(h.temp, 2 * KIB * KIB):
        result = h.run(installer, answers=["click:" + OWN_OK], expect_setup=False)
    checks = Checks(result)
    check_no_space(checks, result)
    checks.done()


LINK_COPIES = 50


def hard_linked_pack(h):
    """A zstd tar made by GNU tar of one 2 MiB file of zeros and 50 hard
    links to it: a few hundred bytes that deliver 102 MiB. Returns the pack
    and the files it delivers, name -> digest."""
    source = h.path("linked")
    source.mkdir()
    data = b"\0" * (2 * KIB * KIB)
    (source / "data.bin").write_bytes(data)
    for i in range(LINK_COPIES):
        (source / f"copy{i:02}.bin").hardlink_to(source / "data.bin")
    tar = subprocess.run(["tar", "--format=gnu", "--sort=name", "-cf", "-", "-C", str(source), "."],
                         capture_output=True, check=True).stdout
    pack = h.write("data.szt", subprocess.run(["zstd", "-q", "-19", "-c"], input=tar,
                                              capture_output=True, check=True).stdout)
    names = ["data.bin"] + [f"copy{i:02}.bin" for i in range(LINK_COPIES)]
    return pack, {name: digest(data) for name in names}


@case
def hard_links_small_disk(h):
    """Hard links cost a tar one header each and the disk a whole file: on a
    16 MiB disk, the record's figure says so before the first pack is copied;
    without a record each copy meets the room left before it is written.
    Either way the space report, and nothing left behind."""
    pack, _ = hard_linked_pack(h)
    folder = h.setup_folder()
    for flags in ((), ("--no-record",)):
        installer = h.build("KX6Setup.exe", [folder, pack], flags=flags)
        with small_disk(h.temp, 16 * KIB * KIB):
            result = h.run(installer, answers=["click:" + OWN_OK], expect_setup=False)
            checks = Checks(result)
            check_no_space(checks, result)
        checks.done()


@case
def hard_links_every_copy(h):
    """The same installer on a disk with room: every copy arrives whole."""
    pack, delivered = hard_linked_pack(h)
    folder = h.setup_folder()
    result = h.run(h.build("KX6Setup.exe", [folder, pack]))
    checks = Checks(result)
    check_ran_through(checks, result, (), {**tree(folder), **delivered})
    checks.done()


def expanding_disk_case(h, big_pack, big_name, whole, disk):
    """setup.stz first, so setup.exe is in place when the disk fills while
    `big_pack` is expanded into `big_name`; the run must stop before
    setup.exe starts. `whole`: the pack's other files, name -> digest. The
    plain pack format, which gives no expanded lengths: the room checked
    before is the copies', so the disk fills as if another program had
    filled it meanwhile."""
    folder = h.setup_folder()
    installer = h.build("KX6Setup.exe", [folder, big_pack], flags=("--no-record",))
    allowed = {**tree(folder), **whole, big_pack.name: digest(big_pack.read_bytes())}
    with small_disk(h.temp, disk):
        result = h.run(installer, answers=["click:" + OWN_OK], expect_setup=False)
        checks = Checks(result)
        check_write_failure(checks, result, TEXT_CANNOT_WRITE, big_name.replace("/", "\\"))
        work_dir = only_work_dir(checks, result)
        if work_dir:
            left = tree(work_dir)
            checks.that("setup.exe" in left, f"setup.exe was not in place before the disk filled: {sorted(left)}")
            checks.that(big_name not in left, f"a short {big_name} was left")
            check_no_short_files(checks, work_dir, allowed)
    checks.done()


@case
def disk_full_gunzip(h):
    """A 4 MB file, compressed to a few kB, expanded on a 2 MB disk."""
    pack = h.write("manual.sgz", gzip.compress(b"\0" * (4 * KIB * KIB), mtime=0))
    expanding_disk_case(h, pack, "manual", {}, 2 * KIB * KIB)


@case
def disk_full_unzstd(h):
    """The same 4 MB file as a zstd pack (made by the zstd tool)."""
    zeros = subprocess.run(["zstd", "-q", "-c"], input=b"\0" * (4 * KIB * KIB),
                           capture_output=True, check=True).stdout
    expanding_disk_case(h, h.write("manual.szs", zeros), "manual", {}, 2 * KIB * KIB)


@case
def disk_full_unxz(h):
    """The same 4 MB file as an xz pack."""
    pack = h.write("manual.sxs", lzma.compress(b"\0" * (4 * KIB * KIB), check=lzma.CHECK_CRC64))
    expanding_disk_case(h, pack, "manual", {}, 2 * KIB * KIB)


@case
def disk_full_untar(h):
    """A tar pack whose 2.5 MB file fits once (the pack, with the room the
    check keeps for the file system) but not twice, on 4 MiB."""
    pack = h.write_ustar("extras.str",
                         [("fonts/small.ttf", b"small"), ("fonts/big.ttf", h.random_bytes(2_500_000))])
    expanding_disk_case(h, pack, "fonts/big.ttf", {"fonts/small.ttf": digest(b"small")}, 4 * KIB * KIB)


@case
def temp_read_only(h):
    """No work directory can be made: one report, then the end, with the
    failure in the exit code. (Wine's GetTempFileNameA names a file it could
    not create, so the directory is what fails here: the folder report.)"""
    items, _ = shipped_like(h)
    installer = h.build("KX6Setup.exe", items)
    with small_disk(h.temp, 64 * KIB, read_only=True):
        result = h.run(installer, answers=["click"], expect_setup=False)
    checks = Checks(result)
    only_planned_dialogs(checks, result)
    checks.equal(len(result.dialogs), 1, "message boxes")
    for box in result.dialogs:
        checks.that(ansi(box["text"]).strip(), "the report has no text")
    checks.equal(result.report["exit_code"], EXIT_WORK_DIR_NOT_MADE, "exit code")
    checks.equal(result.work_dirs, [], "work directories")
    checks.that(result.record is None, "setup.exe was started")
    checks.that(not result.report["main"]["visible_seen"], "the run went on without a work directory")
    checks.done()


# --- things in the way ------------------------------------------------------

def work_dir_of(notice):
    """The work directory in the text of the "--nodelete" path notice."""
    return unix_path(notice.splitlines()[-1].strip())


@case
def read_only_in_the_way(h):
    """A read-only file where the first pack goes: the run stops with the
    file named, and the file is kept as it was."""
    items, _ = shipped_like(h)
    installer = h.build("KX6Setup.exe", items)
    kept = b"the user's own file\r\n"
    planted = []
    with contextlib.ExitStack() as stack:
        def plant(notice):
            path = work_dir_of(notice) / "KX6.itz"
            path.write_bytes(kept)
            stack.enter_context(read_only_file(path))
            planted.append(path)

        result = h.run(installer, ["--nodelete"], answers=["click:" + OWN_OK, "click:" + OWN_OK],
                       expect_setup=False, hold=plant)
    checks = Checks(result)
    only_planned_dialogs(checks, result)
    boxes = [(ansi(d["caption"]), d["held"]) for d in result.dialogs]
    checks.equal(boxes, [(TITLE, True), (CAPTION_ERROR, False)], "message boxes (notice, report)")
    if len(result.dialogs) == 2:
        message = ansi(result.dialogs[1]["text"])
        checks.that(message.startswith(TEXT_CANNOT_CREATE) and "KX6.itz" in message,
                    f"the report {message!r}")
    checks.that(result.record is None, "setup.exe was started after a failure")
    ended_normally(checks, result, EXIT_FILE_ERROR)
    if checks.equal(len(planted), 1, "files planted"):
        checks.that(planted[0].read_bytes() == kept, "the read-only file was changed")
    checks.done()


@case
def work_dir_not_enterable(h):
    """The work directory replaced by a file before the run enters it (a
    payload without packs, so nothing needs the directory before)."""
    installer = h.write("KX6Setup.exe", h.stub.read_bytes() + END_MARKER)
    replaced = []

    def replace(notice):
        work_dir = work_dir_of(notice)
        work_dir.rmdir()
        work_dir.write_bytes(b"not a directory")
        replaced.append(work_dir)

    result = h.run(installer, ["--nodelete"], answers=["click:" + OWN_OK, "click:" + OWN_OK],
                   expect_setup=False, hold=replace)
    checks = Checks(result)
    only_planned_dialogs(checks, result)
    boxes = [(d["class"], ansi(d["caption"]), ansi(d["text"])) for d in result.dialogs]
    if replaced and len(boxes) == 2:
        # The notice ends with the work directory's path, which the hold read.
        notice = boxes[0][2]
        checks.that(notice.startswith(NOTE_THE_PATH + "\r\n") and work_dir_of(notice) == replaced[0],
                    f"the notice {notice!r}")
        boxes[0] = boxes[0][:2] + ("notice",)
    checks.equal(boxes, [("TfrmMsgBox", TITLE, "notice"), ("TfrmMsgBox", CAPTION_ERROR, TEXT_FOLDER)],
                 "message boxes")
    checks.that(result.record is None, "setup.exe was started")
    ended_normally(checks, result, EXIT_WORK_DIR_NOT_ENTERED)
    checks.equal(len(replaced), 1, "work directories replaced")
    checks.done()


@case
def setup_not_startable(h):
    """A setup.exe that is no program: the missing-setup report, under the
    code of a setup.exe that is there but does not start; the packs stay."""
    folder = h.setup_folder()
    (folder / "setup.exe").write_bytes(b"no program at all\r\n" * 40)
    manual = h.write("manual.txt", b"manual\r\n")
    checks, _ = run_to_report(h, h.build("KX6Setup.exe", [folder, manual]), CAPTION_WARNING,
                              TEXT_NO_SETUP, EXIT_SETUP_NOT_STARTABLE, left={**tree(folder), "manual.txt": digest(b"manual\r\n")})
    checks.done()


if __name__ == "__main__":
    sys.exit(main("machine fault", CASES, before=lambda args: clear_stale_mounts(args.scratch, args.case)))
