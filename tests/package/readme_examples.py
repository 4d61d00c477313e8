#!/usr/bin/env python3
"""The README's examples, run as written from the folder each says: every
code block of the README is either run here (a shell's commands with bash,
a Windows command's under Wine's cmd, a CMake project written where the
README puts it) or named below with why it is not, so a new block cannot go
untried. "The repository root" is a folder laid out as the repository after
the demo (its build trees, its samples, the demo's setup folder), so that
what the examples write lands outside the checkout; "a fresh folder" holds
the packages of the package_made fixture and a release's files.

    readme_examples.py --case as_written --packages DIR --kxbuild K --stub S --setup E
                       --driver D --scratch DIR
"""

import os
import pathlib
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))
from e2e_harness import CaseFailure, case_table, main, wine_prefix
from package_cases import DEB, SOURCE_ROOT, VERSION, ZIP, packages, run

CASES, case = case_table()

README = SOURCE_ROOT / "README.md"
BLOCK_TIMEOUT_S = 300

# How each block is tried, by its first line: ("bash" | "cmd", folder),
# ("file", folder, path) to write it there, ("settings",) for lines of the
# product's settings, or ("not run", why).
BLOCKS = {
    "bash scripts/demo.sh": ("not run", "the demo; the repository root here holds what it leaves"),
    "build/host/tools/kxbuild build -o KX6Setup.exe": ("bash", "root"),
    "build/host/tools/kxbuild build --no-record": ("bash", "root"),
    "build/host/tools/kxbuild build -o AcmeSetup.exe": ("bash", "root"),
    "start /wait KX6Setup.exe --quiet --wait --log=kx6-setup.log": ("cmd", "root"),
    "KX6Setup.exe --quiet --wait --workdir=": ("cmd", "root"),
    "... failed: the --workdir folder": ("not run", "a log's lines"),
    "2025-03-07 14:03:07.123 +01:00 [4012] started:": ("not run", "a log's lines"),
    "... failed: not enough disk space": ("not run", "a log's lines"),
    "bash scripts/package.sh": ("not run", "the package_made fixture runs it once per test run"),
    f"dpkg-deb -x {DEB} kxbuild": ("bash", "user"),
    f"kxbuild-{VERSION}-win32\\kxbuild.exe --version": ("cmd", "user"),
    "cmake_minimum_required(VERSION 3.20)": ("file", "user", "myapp-project/CMakeLists.txt"),
    "cmake -S myapp-project -B myapp-build": ("bash", "user"),
    '#define KX_PRODUCT_NAME "Calderion"': ("settings",),
    "openssl req -x509": ("bash", "user"),
    "signtool sign /a /fd SHA256 MyAppSetup.exe": ("not run", "the Windows SDK's signtool"),
    "kxbuild/usr/bin/kxbuild manifest --winget": ("bash", "user"),
    "$packageArgs = @{": ("not run", "a Chocolatey package's PowerShell"),
    "bash bench/bench_host_extract.sh": ("not run", "benchmarks: minutes each, they measure"),
}

# A folder an example makes in the Wine prefix ("--workdir" keeps its DIR),
# removed after the run when it was not there before.
PREFIX_FOLDERS = ["drive_c/Program Files/KX6 Setup"]

# What the examples leave, by folder, when each did what the README says.
MADE = {
    "root": ["KX6Setup.exe", "AcmeSetup.exe", "KX6Setup-plain.exe", "outdir/setup.exe", "kx6-setup.log"],
    "user": ["MyAppSetup.exe", "MyAppSetup-de.exe", "MyAppSetup-win.exe",
             "myapp-build/MyAppSetup.exe", "myapp-build/MyApp-1.0-Linux.exe",
             "MyAppSetup-signed.exe", "installer-entry.yaml"],
}


def readme_blocks():
    """Every indented code block of the README, as (first line, text)."""
    blocks, current, previous_blank = [], None, True
    for line in README.read_text(encoding="utf-8").splitlines():
        if current is not None:
            if line.startswith("    ") or not line.strip():
                current.append(line[4:])
                continue
            blocks.append(current)
            current = None
        if line.startswith("    ") and previous_blank:
            current = [line[4:]]
        previous_blank = not line.strip()
    if current:
        blocks.append(current)
    result = []
    for lines in blocks:
        while not lines[-1].strip():
            lines.pop()
        result.append((lines[0].strip(), "\n".join(lines) + "\n"))
    return result


def how_to_try(first_line):
    keys = [k for k in BLOCKS if first_line.startswith(k)]
    if len(keys) != 1:
        raise CaseFailure(f"the README's block {first_line!r} is named by {len(keys)} rows of "
                          "BLOCKS: say how it is tried")
    return keys[0], BLOCKS[keys[0]]


def repository_root(h):
    """Laid out as the repository after the demo: the build trees and the
    samples as they are, the demo's setup folder (setup.exe and the samples'
    version text)."""
    root = h.path("repository")
    root.mkdir()
    for name in ("build", "samples"):
        (root / name).symlink_to(SOURCE_ROOT / name)
    setup = root / "out/demo/setup"
    setup.mkdir(parents=True)
    shutil.copy(h.setup, setup / "setup.exe")
    shutil.copy(SOURCE_ROOT / "samples/payload/version.txt", setup)
    # The release's own icon, which a reader brings: the stub's stands in.
    shutil.copy(SOURCE_ROOT / "build/win/resources/bitmaps/MAINICON.ico", root / "acme.ico")
    return root


def fresh_folder(h):
    """The packages copied in, the zip extracted, a release in myapp/ and
    the same release as the CMake project's app/."""
    user = h.path("user")
    user.mkdir()
    for name in (DEB, ZIP):
        shutil.copy(packages(h) / name, user)
    run(["unzip", "-q", user / ZIP, "-d", user])
    myapp = user / "myapp"
    (myapp / "docs").mkdir(parents=True)
    shutil.copy(h.setup, myapp / "setup.exe")
    (myapp / "docs" / "readme.txt").write_bytes(b"My App\r\n")
    shutil.copytree(myapp, user / "myapp-project" / "app")
    return user


def run_block(how, text, folder):
    if how == "bash":
        command = ["bash", "-euo", "pipefail", "-c", text]
    else:
        script = folder / "readme-example.cmd"
        script.write_bytes(text.replace("\n", "\r\n").encode())
        display = [] if os.environ.get("DISPLAY") else ["xvfb-run", "-a"]
        command = [*display, "wine", "cmd", "/c", "readme-example.cmd"]
    done = subprocess.run(command, cwd=folder, capture_output=True, text=True,
                          timeout=BLOCK_TIMEOUT_S, errors="replace")
    if done.returncode != 0:
        raise CaseFailure(f"in {folder}, exit {done.returncode}:\n{text}\n"
                          f"{done.stdout}{done.stderr}")
    return done.stdout


@case
def as_written(h):
    made = [wine_prefix() / f for f in PREFIX_FOLDERS if not (wine_prefix() / f).exists()]
    try:
        try_every_block(h)
    finally:
        for folder in made:
            shutil.rmtree(folder, ignore_errors=True)


def try_every_block(h):
    folders = {"root": repository_root(h), "user": fresh_folder(h)}
    blocks = readme_blocks()
    named = set()
    for first_line, text in blocks:
        key, how = how_to_try(first_line)
        named.add(key)
        if how[0] in ("bash", "cmd"):
            output = run_block(how[0], text, folders[how[1]])
            lines = [line.strip() for line in output.splitlines()]
            if "%ERRORLEVEL%" in text and "0" not in lines:
                raise CaseFailure(f"the batch file's ERRORLEVEL is not 0:\n{output}")
        elif how[0] == "file":
            (folders[how[1]] / how[2]).write_text(text)
        elif how[0] == "settings":
            settings = (SOURCE_ROOT / "i18n/product_settings.h").read_text()
            missing = [line for line in text.splitlines() if line and line not in settings]
            if missing:
                raise CaseFailure(f"not in i18n/product_settings.h: {missing}")
    stale = sorted(set(BLOCKS) - named)
    if stale:
        raise CaseFailure(f"rows of BLOCKS that name no block of the README: {stale}")
    absent = [f"{where}/{name}" for where, names in MADE.items() for name in names
              if not (folders[where] / name).is_file()]
    if absent:
        raise CaseFailure(f"the examples did not make {absent}")


if __name__ == "__main__":
    sys.exit(main("readme", CASES, tools=("packages",)))
