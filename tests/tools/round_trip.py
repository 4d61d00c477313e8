#!/usr/bin/env python3
"""The two builders agree: kxbuild.exe under Wine and the Linux kxbuild make
byte-identical installers from the same inputs, codec, level and thread
count, for every codec and their default one, also with a release's stamp
(names outside the ANSI code page, an icon) and with paths and pack names
outside it, and each lists, verifies and extracts the other's installer.

usage: round_trip.py --linux KXBUILD --windows KXBUILD.EXE --stub KXSTUB.EXE
                     --setup SETUP.EXE --scratch DIR
"""

import argparse
import os
import pathlib
import random
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from make_stamped_installers import icon_file  # noqa: E402

RUN_TIMEOUT_S = 120  # one builder command; Wine's first start is the slow part


def win_path(path):
    """Wine maps / to Z:."""
    return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")


class Builder:
    def __init__(self, name, command, spell):
        self.name = name
        self.command = command  # the program, as a list
        self.spell = spell      # how this builder spells a path

    def run(self, *args):
        env = dict(os.environ, WINEDEBUG="-all")
        done = subprocess.run(self.command + list(args), env=env, capture_output=True,
                              timeout=RUN_TIMEOUT_S)
        out = done.stdout.decode("latin-1").replace("\r\n", "\n")
        err = done.stderr.decode("latin-1")
        return done.returncode, out, err


# (codec or None for the default, level, threads, inputs, frame size or
# None): every codec at a low level, with one worker and with two; zstd and
# xz also cut into frames and blocks of 64 KiB, several for the setup folder
# (about 310 KB); zstd also at level 5 on a folder of about 75 KB, where its
# choice of match finder depends on the build (without SSE2, 32-bit zstd
# picks another one there than x86-64 zstd does).
BYTE_CASES = [
    ("gzip", 1, 1, "main", None),
    ("zstd", 1, 1, "main", None),
    ("zstd", 1, 2, "main", None),
    ("zstd", 3, 2, "main", "64K"),
    ("xz", 1, 1, "main", None),
    ("xz", 1, 2, "main", None),
    ("xz", 3, 2, "main", "64K"),
    ("zstd", 5, 1, "notes", None),
    (None, None, 2, "main", None),
    ("gzip", 1, 1, "main", None, "stamped"),
]
# The stamp's texts: the Windows builder must read them whole, not through
# the ANSI code page.
STAMP = ["--product-version", "2.3.4.5", "--product-name", "Acme Tool",
         "--company", "Società Ωμέγα", "--description", "Acme Tool Setup"]
FOLDER_PACK = {None: "setup.szt", "gzip": "setup.stz", "zstd": "setup.szt", "xz": "setup.sxt"}


def make_notes(root):
    """A folder of some 75 KB of word-like text: zstd's window for it is 128 KiB."""
    notes = root / "notes"
    notes.mkdir(parents=True)
    rng = random.Random(7)
    words = [b"alpha", b"beta", b"gamma", b"delta", b"kx", b"setup", b"calderion", b"install"]
    (notes / "notes.txt").write_bytes(
        b" ".join(rng.choice(words) + str(rng.randrange(100)).encode() for _ in range(9000)))
    return [notes]


def make_inputs(root, setup_exe):
    """A setup folder (becomes the folder pack) and two plain packs."""
    setup = root / "setup"
    (setup / "docs").mkdir(parents=True)
    shutil.copyfile(setup_exe, setup / "setup.exe")
    (setup / "version.txt").write_bytes(b"Calderion 6.0.1 (KX6)\r\n")
    (setup / "docs" / "readme.txt").write_bytes(b"read me\n" * 300)
    rng = random.Random(12)
    (root / "KX6.itz").write_bytes(bytes(rng.randrange(256) for _ in range(200_000)))
    (root / "manifest.txt").write_bytes(b"KX6.itz\r\nsetup.stz\r\n")
    return [root / "KX6.itz", setup, root / "manifest.txt"]


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


def build(builder, stub, items, output, codec, level, threads, frame, icon=None):
    # The payloads hold no setup program: the builders are compared, not a run.
    options = ["--without-setup", "--threads", str(threads)]
    if codec:
        options += ["--codec", codec, "--level", str(level)]
    if icon:
        options += STAMP + ["--icon", builder.spell(icon)]
    if frame:
        options += ["--frame-size", frame]
    rc, out, err = builder.run("build", *options, "--stub", builder.spell(stub),
                               "-o", builder.spell(output),
                               *[builder.spell(i) for i in items])
    expect(rc == 0, f"{builder.name} build failed ({rc}): {out}{err}")


def first_difference(a, b):
    """None when equal, else where and how the two differ."""
    if a == b:
        return None
    first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return f"differ from byte {first} (sizes {len(a)}, {len(b)})"


def check_reads(reader, installer, folder_pack, inputs_root, scratch):
    """What one builder makes of the other's installer."""
    rc, out, err = reader.run("list", reader.spell(installer))
    expect(rc == 0, f"{reader.name} list: {rc} {out}{err}")
    expect("stub: Calderion " in out, f"{reader.name} list names no stub product:\n{out}")
    names = [line.split()[-1] for line in out.splitlines() if line[:3].strip().isdigit()]
    expect(names == ["KX6.itz", folder_pack, "manifest.txt"], f"{reader.name} list: {names}")

    rc, out, err = reader.run("verify", reader.spell(installer))
    expect(rc == 0 and "result: the installer will run" in out,
           f"{reader.name} verify: {rc} {out}{err}")
    expect("stub: Calderion " in out, f"{reader.name} verify names no stub product:\n{out}")

    target = scratch / f"{installer.stem}-extracted-by-{reader.name}"
    rc, out, err = reader.run("extract", reader.spell(installer), reader.spell(target), "--expand")
    expect(rc == 0, f"{reader.name} extract: {rc} {out}{err}")
    for relative, original in (("KX6.itz", "KX6.itz"), ("manifest.txt", "manifest.txt"),
                               ("setup.exe", "setup/setup.exe"),
                               ("version.txt", "setup/version.txt"),
                               ("docs/readme.txt", "setup/docs/readme.txt")):
        got = target / relative
        expect(got.is_file(), f"{reader.name} extract: no {relative}")
        expect(got.read_bytes() == (inputs_root / original).read_bytes(),
               f"{reader.name} extract: {relative} differs from its source")


def check_stamp(reader, installer):
    """The Windows builder reads the Linux builder's stamp."""
    rc, out, err = reader.run("list", reader.spell(installer))
    stamp = ('stamp: product version 2.3.4.5, product name "Acme Tool", company '
             '"Società Ωμέγα", description "Acme Tool Setup", icon of 16 pixels')
    expect(rc == 0 and stamp in out.encode("latin-1").decode("utf-8"),
           f"{reader.name} list shows no stamp:\n{out}{err}")


def check_refusals(builder, stub, inputs):
    """Both builders keep the output off the inputs, also where a folder is
    written with a trailing delimiter or in other letter case (which
    Windows' C runtime and file system treat otherwise)."""
    setup = inputs / "setup"
    delimiter = "\\" if builder.name == "windows" else "/"
    for folder, output in ((builder.spell(setup) + delimiter, setup / "KX6Setup.exe"),
                           (builder.spell(setup), setup / "docs" / "KX6Setup.exe")):
        rc, out, err = builder.run("build", "--stub", builder.spell(stub), "-o",
                                   builder.spell(output), folder)
        expect(rc == 1 and "the output lies inside the input folder" in err,
               f"{builder.name} wrote into its input folder {folder}: {rc} {out}{err}")
        expect(not output.exists(), f"{builder.name} left {output}")


def check_names_outside_ascii(linux, windows, stub, setup_exe, scratch):
    """Paths and pack names with blanks, in and outside the ANSI code page,
    in every kind of argument (an item, NAME=PATH, -o, an operand): both
    builders make the same installer of them, and each verifies and
    extracts the other's under such names."""
    root = scratch / "Ünïcödé 用户"
    app = root / "app é 用"
    (app / "döcs").mkdir(parents=True)
    shutil.copyfile(setup_exe, app / "setup.exe")
    (app / "döcs" / "ä ö.txt").write_bytes(b"umlauts\r\n")
    note = root / "nötë.txt"
    note.write_bytes(b"a note\r\n")
    outputs = {}
    for builder in (linux, windows):
        outputs[builder.name] = root / f"Setüp 用 by {builder.name}.exe"
        rc, out, err = builder.run("build", "--threads", "1", "--stub", builder.spell(stub),
                                   "-o", builder.spell(outputs[builder.name]), builder.spell(app),
                                   "nämé 用.txt=" + builder.spell(note))
        expect(rc == 0, f"{builder.name} build of names outside ASCII failed ({rc}): {out}{err}")
    difference = first_difference(*(outputs[n].read_bytes() for n in ("linux", "windows")))
    expect(not difference, f"names outside ASCII: the installers {difference}")
    for reader, maker in ((linux, "windows"), (windows, "linux")):
        installer = outputs[maker]
        rc, out, err = reader.run("verify", reader.spell(installer))
        expect(rc == 0 and "result: the installer will run" in out,
               f"{reader.name} verify of {installer.name}: {rc} {out}{err}")
        target = root / f"Öut 用 {reader.name}"
        rc, out, err = reader.run("extract", reader.spell(installer), reader.spell(target),
                                  "--expand")
        expect(rc == 0, f"{reader.name} extract into {target.name}: {rc} {out}{err}")
        for got, original in ((target / "nämé 用.txt", note),
                              (target / "döcs" / "ä ö.txt", app / "döcs" / "ä ö.txt")):
            expect(got.is_file() and got.read_bytes() == original.read_bytes(),
                   f"{reader.name} extract: {got.relative_to(target)} is not its source's copy")


def check_threads_fit(linux, windows, stub, scratch):
    """More threads than a 32-bit kxbuild.exe has memory for (xz takes some
    600 MiB a thread for blocks of 64 MiB, eight blocks here): it runs as
    many as fit and writes the Linux builder's bytes."""
    folder = scratch / "zeros"
    folder.mkdir()
    with open(folder / "zeros.bin", "wb") as zeros:  # sparse: no disk taken
        zeros.truncate(513 << 20)
    outputs = {}
    for builder in (linux, windows):
        outputs[builder.name] = scratch / f"zeros-by-{builder.name}.exe"
        rc, out, err = builder.run("build", "--without-setup", "--codec", "xz", "--level", "1",
                                   "--threads", "8", "--stub", builder.spell(stub), "-o",
                                   builder.spell(outputs[builder.name]), builder.spell(folder))
        expect(rc == 0, f"{builder.name} build on eight threads failed ({rc}): {out}{err}")
    difference = first_difference(*(outputs[n].read_bytes() for n in ("linux", "windows")))
    expect(not difference, f"eight threads: the installers {difference}")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--linux", "--windows", "--stub", "--setup", "--scratch"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    for tool in (args.linux, args.windows, args.stub, args.setup):
        if not os.path.isfile(tool):
            print(f"round_trip: missing {tool} (scripts/build.sh builds both trees)")
            return 1

    linux = Builder("linux", [args.linux], str)
    windows = Builder("windows", ["wine", args.windows], win_path)
    scratch = pathlib.Path(args.scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    scratch.mkdir(parents=True)
    inputs = scratch / "inputs"
    items = {"main": make_inputs(inputs, args.setup), "notes": make_notes(inputs)}

    # Every case is built by both; all differences are reported together.
    made = {}  # codec -> {builder name: installer}, for the main inputs
    differences = []
    icon = inputs / "release.ico"
    icon.write_bytes(icon_file({16: (30, 200, 10)}))
    for codec, level, threads, which, frame, *stamped in BYTE_CASES:
        case = (f"{codec or 'default'}-{level}-t{threads}-{which}" + (f"-f{frame}" if frame else "")
                + ("-stamped" if stamped else ""))
        outputs = {}
        for builder in (linux, windows):
            outputs[builder.name] = scratch / f"{case}-by-{builder.name}.exe"
            build(builder, args.stub, items[which], outputs[builder.name], codec, level, threads,
                  frame, icon if stamped else None)
        linux_bytes, windows_bytes = (outputs[n].read_bytes() for n in ("linux", "windows"))
        expect(len(linux_bytes) > os.path.getsize(args.stub), f"{case}: the installer holds no payload")
        difference = first_difference(linux_bytes, windows_bytes)
        if difference:
            differences.append(f"{case}: the installers {difference}")
        if which == "main" and not stamped:
            made.setdefault(codec, outputs)
        if stamped:
            check_stamp(windows, outputs["linux"])
        elif which == "main" and frame:
            made[(codec, frame)] = outputs
    expect(not differences, "\n  ".join(["the builders disagree:"] + differences))

    for builder in (linux, windows):
        check_refusals(builder, args.stub, inputs)
    check_names_outside_ascii(linux, windows, args.stub, args.setup, scratch)
    check_threads_fit(linux, windows, args.stub, scratch)

    # Each builder reads the other's installer, with each codec's folder pack;
    # the default codec's pack is zstd's.
    for codec in (None, "gzip", "xz", ("zstd", "64K"), ("xz", "64K")):
        pack = FOLDER_PACK[codec[0] if isinstance(codec, tuple) else codec]
        for reader, maker in ((linux, "windows"), (windows, "linux")):
            check_reads(reader, made[codec][maker], pack, inputs, scratch)
    print(f"round trip: identical installers in {len(BYTE_CASES)} cases; each builder lists, "
          "verifies and extracts the other's, whatever the codec")
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (AssertionError, subprocess.TimeoutExpired) as failure:
        print(f"round_trip: FAILED: {failure}")
        sys.exit(1)
