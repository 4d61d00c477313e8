#!/usr/bin/env python3
"""The two builders agree: kxbuild.exe under Wine and the Linux kxbuild make
byte-identical installers from the same inputs, and each lists, verifies and
extracts the other's installer.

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


def make_inputs(root, setup_exe):
    """A setup folder (becomes a .stz pack) and two plain packs."""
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


def build(builder, stub, items, output):
    # gzip: the one codec both builders pack with.
    rc, out, err = builder.run("build", "--codec", "gzip", "--stub", builder.spell(stub),
                               "-o", builder.spell(output),
                               *[builder.spell(i) for i in items])
    expect(rc == 0, f"{builder.name} build failed ({rc}): {out}{err}")


def check_reads(reader, installer, inputs_root, scratch):
    """What one builder makes of the other's installer."""
    rc, out, err = reader.run("list", reader.spell(installer))
    expect(rc == 0, f"{reader.name} list: {rc} {out}{err}")
    expect("stub: Calderion " in out, f"{reader.name} list names no stub product:\n{out}")
    names = [line.split()[-1] for line in out.splitlines() if line[:3].strip().isdigit()]
    expect(names == ["KX6.itz", "setup.stz", "manifest.txt"], f"{reader.name} list: {names}")

    rc, out, err = reader.run("verify", reader.spell(installer))
    expect(rc == 0 and "result: the installer will run" in out,
           f"{reader.name} verify: {rc} {out}{err}")
    expect("stub: Calderion " in out, f"{reader.name} verify names no stub product:\n{out}")

    target = scratch / f"extracted-by-{reader.name}"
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
    items = make_inputs(inputs, args.setup)

    made = {}
    for builder in (linux, windows):
        made[builder.name] = scratch / f"built-by-{builder.name}.exe"
        build(builder, args.stub, items, made[builder.name])
    linux_bytes, windows_bytes = (made[n].read_bytes() for n in ("linux", "windows"))
    expect(len(linux_bytes) > os.path.getsize(args.stub), "the installer holds no payload")
    if linux_bytes != windows_bytes:
        first = next((i for i, (a, b) in enumerate(zip(linux_bytes, windows_bytes)) if a != b),
                     min(len(linux_bytes), len(windows_bytes)))
        raise AssertionError(f"the installers differ from byte {first} "
                             f"(sizes {len(linux_bytes)}, {len(windows_bytes)})")

    # Each builder reads the other's installer.
    for reader, maker in ((linux, "windows"), (windows, "linux")):
        check_reads(reader, made[maker], inputs, scratch)
    print("round trip: identical installers; each builder lists, verifies and extracts "
          "the other's")
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (AssertionError, subprocess.TimeoutExpired) as failure:
        print(f"round_trip: FAILED: {failure}")
        sys.exit(1)
