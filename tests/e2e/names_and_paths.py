#!/usr/bin/env python3
"""File names, folder names and arguments of any script, and paths past
MAX_PATH, end to end under Wine: installers made by the builder from a table
of names, and by hand with the Windows-1252 names older tools wrote; a temp
folder and an installer folder named outside the ANSI code page (1252
here); arguments outside it; a temp folder so long that the delivered
files' full paths pass MAX_PATH.

Wine keeps a Windows name as UTF-8 on the Unix side, so the delivered names
are read here from Linux and compared with the names as written below.

    names_and_paths.py --case NAME --kxbuild K --stub S --setup E --driver D --scratch DIR
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from e2e_harness import case_table, digest, main, tree
from e2e_texts import END_MARKER, NOTE_THE_PATH, START_MARKER
from run_e2e import Checks, check_ran_through

CASES, case = case_table()

# Each entry name stays under the tar header's 100 bytes.
NAMES = [
    "plain.txt",                      # ASCII
    "perché.txt",                     # Windows-1252 letters
    "naïve – “quoted”.txt",           # Windows-1252 letters and punctuation
    "Ελληνικά.txt",                   # outside Windows-1252
    "日本語/説明.txt",                 # outside it, in a folder outside it
    "Дмитрий/Ωμέγα/😀.txt",           # two folders, and a character past U+FFFF
]
# Names past the tar header's 100 bytes (pax headers), in ASCII and outside
# it, and a deep path.
LONG_NAMES = [
    "node_modules/@babel/plugin-transform-async-generator-functions/lib/helpers/for-await.js.map",
    "node_modules/" + "très-long-nom-" * 8 + "/index.js",
    "日本語/" + "説明" * 40 + ".txt",
    "/".join(f"level{i}" for i in range(40)) + "/deep.txt",
]
# Packs of their own, named outside ASCII.
PACK_NAMES = ["città.txt", "Ωμέγα.dat"]
USER_FOLDER = "Дмитрий Ωμέγα"


def names_folder(h, names, folder="names"):
    """A folder holding one small file per name; returns it and its tree."""
    root = h.path(folder)
    for name in names:
        h.write(f"{folder}/{name}", f"the file {name}\r\n".encode("utf-8"))
    return root, tree(root)


def named_payload(h, names=NAMES):
    """setup.stz, a folder pack of `names`, and packs named outside ASCII."""
    setup = h.setup_folder()
    folder, expected = names_folder(h, names)
    packs = [h.write(name, f"pack {name}\r\n".encode("utf-8")) for name in PACK_NAMES]
    expected.update(tree(setup))
    expected.update({p.name: digest(p.read_bytes()) for p in packs})
    return [setup, folder, *packs], expected


def check_names(checks, result, expected):
    """The delivered names, as Linux sees them, are the names written."""
    if result.work_dirs:
        delivered = set(tree(result.work_dirs[0]))
        checks.equal(sorted(set(expected) - delivered), [], "names not delivered as written")
        checks.equal(sorted(delivered - set(expected)), [], "names delivered that were not written")


@case
def name_table(h):
    """The builder packs names of every script; the installer delivers them
    under their real characters."""
    items, expected = named_payload(h)
    result = h.run(h.build("KX6Setup.exe", items))
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    check_names(checks, result, expected)
    checks.done()


@case
def long_and_deep_names(h):
    """Names past 100 bytes and 40 folders deep, with a link in the source
    folder to a file inside it (stored as the file's bytes): all delivered."""
    items, expected = named_payload(h, NAMES + LONG_NAMES)
    folder = items[1]
    os.symlink("../plain.txt", folder / "日本語" / "link.txt")
    expected["日本語/link.txt"] = expected["plain.txt"]
    result = h.run(h.build("KX6Setup.exe", items, codec="zstd"))
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    check_names(checks, result, expected)
    checks.done()


@case
def other_tools_tars(h):
    """Tar packs GNU tar made in its gnu and pax formats: long names, names
    outside ASCII, a hard link (delivered as a copy of its earlier entry)."""
    setup = h.setup_folder()
    folder, expected = names_folder(h, NAMES + LONG_NAMES, "tree")
    os.link(folder / "plain.txt", folder / "hard.txt")
    expected["hard.txt"] = expected["plain.txt"]
    items = [setup]
    for fmt in ("gnu", "pax"):
        pack = h.path(f"{fmt}.str")
        subprocess.run(["tar", f"--format={fmt}", "--sort=name", "-cf", str(pack), "-C", str(folder),
                        "."], check=True)
        items.append(pack)
    # Both formats of one tree: the second delivers every file again, as meant.
    installer = h.build("KX6Setup.exe", items, flags=("--allow-overlap",))
    result = h.run(installer)
    checks = Checks(result)
    check_ran_through(checks, result, [], {**tree(setup), **expected})
    check_names(checks, result, {**tree(setup), **expected})
    checks.done()


@case
def legacy_names(h):
    """Names that older tools wrote in Windows-1252, not UTF-8 (a tar entry
    and a pack's name line), are read in the ANSI code page: "perch\\xe9.txt"
    arrives as "perché.txt"."""
    setup = h.setup_folder()
    legacy = ["perché.txt", "naïve – “quoted”.txt", "città/è.txt"]
    tar = h.write_ustar("legacy.str", [(n, n.encode("utf-8")) for n in legacy])  # names in cp1252
    whole = h.build("whole.exe", ["--no-record", setup, tar]).read_bytes()
    pack_name = "Mani\u00e8re.txt"
    pack = START_MARKER + b"@" + pack_name.encode("cp1252") + b"\n" + b"legacy pack\r\n" + END_MARKER
    installer = h.write("KX6Setup.exe", whole + pack)
    expected = {**tree(setup), **{n: digest(n.encode("utf-8")) for n in legacy},
                pack_name: digest(b"legacy pack\r\n")}
    result = h.run(installer)
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    check_names(checks, result, expected)
    checks.done()


@case
def temp_outside_ansi(h):
    """A user whose temp folder is named outside the ANSI code page (a
    Cyrillic or Greek user name on a Western Windows)."""
    items, expected = named_payload(h)
    temp = h.temp / USER_FOLDER
    temp.mkdir()
    # zstd: this tree's gzip expansion still opens its source through zlib's
    # 8-bit gzopen.
    result = h.run(h.build("KX6Setup.exe", items, codec="zstd"), temp=temp)
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    check_names(checks, result, expected)
    if result.record:
        checks.that(f"\\{USER_FOLDER}\\KX" in result.record.working_directory,
                    f"setup's working directory {result.record.working_directory!r}")
    checks.done()


def check_nodelete_notice(h, folder):
    """A "--nodelete" run with the temp folder `folder`: the notice's text,
    as its window holds it, names the work directory with its real letters."""
    items, expected = named_payload(h)
    temp = h.temp / folder
    temp.mkdir()
    result = h.run(h.build("KX6Setup.exe", items, codec="zstd"), ["--nodelete"], answers=["click"],
                   temp=temp)
    checks = Checks(result)
    check_ran_through(checks, result, ["--nodelete"], expected)
    if checks.equal(len(result.dialogs), 1, "message boxes") and result.record:
        checks.equal(result.dialogs[0]["text"], NOTE_THE_PATH + "\r\n" + result.record.working_directory,
                     "the notice's text")
        checks.that(f"\\{folder}\\KX" in result.record.working_directory,
                    f"setup's working directory {result.record.working_directory!r}")
    checks.done()


@case
def nodelete_notice_names_the_real_path(h):
    """The "--nodelete" notice shows the work directory with its real
    letters, here Windows-1252 ones."""
    check_nodelete_notice(h, "Ménard Ørsted")


@case
def nodelete_notice_outside_ansi(h):
    """The notice's window text keeps letters outside the ANSI code page:
    the program's windows are Unicode windows, so what a screen reader or a
    test tool reads (GetWindowTextW) is what the box draws."""
    check_nodelete_notice(h, "用户 临时 ü")


@case
def installer_in_folder_outside_ansi(h):
    """The installer downloaded into a folder named outside the ANSI code
    page opens itself by its real name."""
    items, expected = named_payload(h)
    installer = h.build(f"{USER_FOLDER}/KX6Setup.exe", items)
    result = h.run(installer)
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    checks.done()


@case
def arguments_outside_ansi(h):
    """The installer's own arguments reach setup.exe exactly as the system
    delivered them, characters outside the ANSI code page included."""
    items, expected = named_payload(h)
    arguments = [USER_FOLDER, "C:\\Програми\\x y", "日本語", "perché", "😀", "--nodelete="]
    result = h.run(h.build("KX6Setup.exe", items), arguments)
    checks = Checks(result)
    check_ran_through(checks, result, arguments, expected)
    checks.done()


@case
def long_temp_path(h):
    """A temp folder of about 230 characters: the work directory still fits
    MAX_PATH, the files in its deep folders do not, and all arrive."""
    deep = "/".join(["aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd", "eeeeeeeeee",
                     "ffffffffff", "gggggggggg", "Ελληνικά.txt"])
    items, expected = named_payload(h, NAMES + [deep])
    temp = h.temp
    while len("Z:" + str(temp)) < 190:
        temp /= "t" * 40
    temp /= "t" * (230 - len("Z:" + str(temp)) - 1)
    temp.mkdir(parents=True)
    result = h.run(h.build("KX6Setup.exe", items), temp=temp)
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    check_names(checks, result, expected)
    if result.work_dirs:
        longest = max(len("Z:" + str(p)) for p in result.work_dirs[0].rglob("*"))
        checks.that(longest > 300, f"the longest delivered path has only {longest} characters")
    checks.done()


if __name__ == "__main__":
    sys.exit(main("names and paths", CASES))
