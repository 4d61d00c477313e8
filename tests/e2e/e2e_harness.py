"""What the end-to-end cases share: Windows and Unix spellings of paths, the
builder tool, one driven run of an installer under Wine, and what the stand-in
setup program recorded."""

import argparse
import hashlib
import io
import json
import os
import pathlib
import random
import shutil
import subprocess
import tarfile
import time
from dataclasses import dataclass, field

# A run is bounded twice: the driver kills the installer, and the script
# kills the driver if Wine itself gets stuck.
INSTALLER_TIMEOUT_S = 30
WINE_GRACE_S = 30
# The setup program is started just before the installer ends; its record
# may land a moment after the driver returns.
RECORD_WAIT_S = 10
# After the first record, how long a second start has to show.
SECOND_START_WAIT_S = 0.5
# Each record of the stand-in setup program ends with this line.
RECORD_END = "end of record"


class CaseFailure(Exception):
    pass


def case_table():
    """A script's table of cases and the decorator that fills it."""
    cases = {}

    def case(fn):
        cases[fn.__name__] = fn
        return fn
    return cases, case


def x_error_hint(output):
    """Why a run may fail with X errors: the prefix's wineserver serves
    another display."""
    if "X Error of failed request" not in output:
        return ""
    return ("\nhint: this prefix's wineserver serves another X display (another session's "
            "xvfb-run?); run when it has ended, or use another WINEPREFIX")


class CaseSkipped(Exception):
    """The machine cannot stage the case (CTest's SKIP_RETURN_CODE)."""
    EXIT_CODE = 77


def wine_prefix():
    return pathlib.Path(os.environ.get("WINEPREFIX") or pathlib.Path.home() / ".wine")


def win_path(path):
    """The Windows spelling of a Unix path: Wine maps / to Z:."""
    return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")


def unix_path(windows_path):
    """The Unix path of a Z: or C: path; anything else is not ours to read."""
    drive, rest = windows_path[:2].upper(), windows_path[2:].replace("\\", "/")
    if drive == "Z:":
        return pathlib.Path(rest)
    if drive == "C:":
        return wine_prefix() / "drive_c" / rest.lstrip("/")
    raise CaseFailure(f"unexpected drive in {windows_path!r}")


def ansi(text):
    """A window's text as the window shows it: the driver reads window texts
    wide and writes them as UTF-8, so there is nothing left to decode (the
    name stays for the cases that call it)."""
    return text


@dataclass
class SetupRecord:
    command_line: str
    working_directory: str
    program_directory: str
    files: list

    @staticmethod
    def parse_all(text):
        """Every whole record of the file, in the order the starts wrote them."""
        records, lines = [], []
        for line in text.splitlines():
            if line == RECORD_END:
                records.append(SetupRecord.parse("\n".join(lines)))
                lines = []
            else:
                lines.append(line)
        return records

    @staticmethod
    def parse(text):
        fields, files = {}, []
        for line in text.splitlines():
            key, _, value = line.partition(": ")
            if key == "file":
                files.append(value)
            else:
                fields[key] = value
        return SetupRecord(fields.get("command line", ""), fields.get("working directory", ""),
                           fields.get("program directory", ""), sorted(files))

    def parameters(self):
        """The command line less the program, which ShellExecute may quote."""
        line = self.command_line
        if line.startswith('"'):
            end = line.index('"', 1)
            return line[1:end], line[end + 1:].lstrip(" ")
        program, _, rest = line.partition(" ")
        return program, rest


@dataclass
class RunResult:
    report: dict
    records: list = field(default_factory=list)  # one per start of setup.exe
    work_dirs: list = field(default_factory=list)  # KX*.tmp entries in the case's temp
    output: str = ""

    @property
    def record(self):
        """The first start's record; None when setup.exe was not started."""
        return self.records[0] if self.records else None

    @property
    def dialogs(self):
        return self.report["dialogs"]


class Harness:
    def __init__(self, args, case):
        self.kxbuild = pathlib.Path(os.environ.get("KXBUILD") or args.kxbuild)
        self.stub = pathlib.Path(args.stub)
        self.setup = pathlib.Path(args.setup)
        self.driver = pathlib.Path(args.driver)
        for tool in (self.kxbuild, self.stub, self.setup, self.driver):
            if not tool.is_file():
                raise CaseFailure(f"missing {tool}: run scripts/build.sh (it builds both trees)")
        self.dir = pathlib.Path(args.scratch).resolve() / case
        shutil.rmtree(self.dir, ignore_errors=True)
        self.dir.mkdir(parents=True)
        self.temp = self.dir / "temp"
        self.temp.mkdir()
        self.random = random.Random(case)
        self.args = args  # the tools a script adds to the shared ones

    # --- inputs ---------------------------------------------------------

    def path(self, name):
        return self.dir / name

    def write(self, name, data):
        p = self.path(name)
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_bytes(data)
        return p

    def random_bytes(self, size):
        return self.random.randbytes(size)

    def setup_folder(self, with_setup=True):
        """The folder that becomes "setup.stz": setup.exe and a version text."""
        folder = self.path("setup")
        folder.mkdir(exist_ok=True)
        if with_setup:
            shutil.copy(self.setup, folder / "setup.exe")
        (folder / "version.txt").write_bytes(b"KX6 6.0.1\r\n")
        return folder

    def write_ustar(self, name, entries):
        """A ustar archive of (entry name, bytes) pairs, written as `name`."""
        buffer = io.BytesIO()
        with tarfile.open(fileobj=buffer, mode="w", format=tarfile.USTAR_FORMAT,
                          encoding="cp1252") as t:
            for entry, data in entries:
                info = tarfile.TarInfo(entry)
                info.size = len(data)
                t.addfile(info, io.BytesIO(data))
        return self.write(name, buffer.getvalue())

    def build(self, output, items, codec="gzip", flags=()):
        """Folders become ".stz" packs unless another codec is named;
        `flags`: more of the builder's options ("--no-record", ...)."""
        out = self.path(output)
        out.parent.mkdir(parents=True, exist_ok=True)
        run = subprocess.run([str(self.kxbuild), "build", "--codec", codec, *flags, "--stub",
                              str(self.stub), "-o", str(out), *map(str, items)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            raise CaseFailure(f"kxbuild build failed: {run.stdout}{run.stderr}")
        return out

    # --- one run --------------------------------------------------------

    def run(self, installer, arguments=(), answers=(), close_main=False, own_temp=True,
            expect_setup=True, hold=None, activate_main=False, temp=None, environment=None,
            caller=(), cwd=None, probe_main=False, read_accessible=False):
        """hold(text of the first box) runs while that box waits for its answer;
        `temp`: another temp folder than the case's own (a Unix path);
        `environment`: more NAME: value pairs for the installer (and so for
        setup.exe); `caller`: the Windows command that starts the installer
        (("cmd", "/c", "start", "/wait"), say), whose exit code the report
        then gives; `cwd`: the current directory it starts in (a Unix path);
        `probe_main`: the driver asks the main window all along whether it
        answers; `read_accessible`: the driver reads the main window and the
        boxes as a screen reader does."""
        report_file = self.path("report.json")
        record_file = self.path("setup-record.txt")
        signal = self.path("hold")
        hold_files = (signal.with_suffix(".box"), signal.with_suffix(".go"))
        for stale in (report_file, record_file, *hold_files):
            stale.unlink(missing_ok=True)
        if own_temp and temp is None:
            # A case that names another temp folder has staged it itself.
            self.clear_temp()
        command = [str(self.driver), "--timeout", str(INSTALLER_TIMEOUT_S),
                   "--report", win_path(report_file),
                   "--env", "KX_SETUP_RECORD=" + win_path(record_file)]
        folder = temp or self.temp
        if own_temp:
            # GetTempPathW reads TMP first: each case gets its own temp folder,
            # so only this run's work directories are looked at.
            command += ["--env", "TMP=" + win_path(folder), "--env", "TEMP=" + win_path(folder)]
        for name, value in (environment or {}).items():
            command += ["--env", f"{name}={value}"]
        if cwd is not None:
            command += ["--cwd", win_path(cwd)]
        if probe_main:
            command.append("--probe-main")
        if read_accessible:
            command.append("--read-accessible")
        for a in answers:
            command += ["--answer", a]
        if close_main:
            command.append("--close-main")
        if activate_main:
            command.append("--activate-main")
        if hold:
            command += ["--hold-first-box", win_path(signal)]
        command += ["--", *caller, win_path(installer), *arguments]
        output = self._wine(command, lambda wine: hold and self._hold(hold, wine, *hold_files))
        if not report_file.is_file():
            raise CaseFailure("the driver wrote no report:\n" + output)
        report = json.loads(report_file.read_text(encoding="utf-8"))
        records = self._wait_for_records(record_file, expect_setup)
        return RunResult(report, records, self.work_dirs(folder), output)

    def _wine(self, command, meanwhile):
        env = dict(os.environ, WINEDEBUG=os.environ.get("WINEDEBUG", "-all"))
        prefix = [] if env.get("DISPLAY") else ["xvfb-run", "-a"]
        with subprocess.Popen(prefix + ["wine"] + command, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace") as wine:
            try:
                meanwhile(wine)
                output, _ = wine.communicate(timeout=INSTALLER_TIMEOUT_S + WINE_GRACE_S)
            except subprocess.TimeoutExpired as e:
                wine.kill()
                raise CaseFailure(f"wine did not return: {e}")
            except BaseException:
                wine.kill()
                raise
        return output

    @staticmethod
    def _hold(hold, wine, box_file, go_file):
        """Waits for the driver to stop at the first box, lets the case act,
        then lets the driver go on (it gives up by itself if this never comes)."""
        deadline = time.monotonic() + INSTALLER_TIMEOUT_S
        while not box_file.is_file():
            if time.monotonic() > deadline or wine.poll() is not None:
                return
            time.sleep(0.05)
        try:
            hold(box_file.read_bytes().decode("utf-8"))
        finally:
            go_file.write_bytes(b"")

    @staticmethod
    def _wait_for_records(record_file, expect_setup):
        """The whole records setup.exe wrote: waits for the first, then a
        moment more, so that a second start shows as a second record."""
        def read():
            if not record_file.is_file():
                return []
            return SetupRecord.parse_all(record_file.read_bytes().decode("utf-8"))
        deadline = time.monotonic() + (RECORD_WAIT_S if expect_setup else 0.5)
        while time.monotonic() < deadline and not read():
            time.sleep(0.1)
        if read():
            time.sleep(SECOND_START_WAIT_S)
        return read()

    def clear_temp(self):
        """Empties the case's own temp folder, so that a run sees only the
        work directories and files it made itself."""
        for stale in self.temp.iterdir():
            if stale.is_dir() and not stale.is_symlink():
                shutil.rmtree(stale, ignore_errors=True)
            else:
                stale.unlink(missing_ok=True)

    def work_dirs(self, folder=None):
        folder = folder or self.temp
        if not folder.is_dir():
            return []
        return sorted(p for p in folder.iterdir() if p.name.upper().startswith("KX"))


def pack(name, data):
    """One pack as the format frames it, for installers the builder would
    refuse to write, put together by hand."""
    from e2e_texts import END_MARKER, START_MARKER
    return START_MARKER + b"@" + name.encode("cp1252") + b"\n" + data + END_MARKER


def tree(directory):
    """Relative path -> (size, SHA-256) of every file below the directory:
    compared whole, and short enough to print when it differs."""
    root = pathlib.Path(directory)
    return {str(p.relative_to(root)): digest(p.read_bytes())
            for p in sorted(root.rglob("*")) if p.is_file()}


def digest(data):
    return len(data), hashlib.sha256(data).hexdigest()[:16]


def under_ci():
    """CI services set CI (to "true", mostly)."""
    return os.environ.get("CI", "").lower() not in ("", "0", "false")


def main(title, cases, before=None, tools=()):
    """The command line shared by the case scripts:
        SCRIPT --case NAME --kxbuild K --stub S --setup E --driver D --scratch DIR
        SCRIPT --check-cases "a;b;c"   (the CMake list names the same cases)
    `before(args)` runs ahead of the case's harness; `tools` names more
    options a script takes (reached as h.args.NAME)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--case")
    parser.add_argument("--check-cases")
    for tool in ("kxbuild", "stub", "setup", "driver", "scratch", *tools):
        parser.add_argument("--" + tool)
    args = parser.parse_args()
    if args.check_cases is not None:
        listed = set(filter(None, args.check_cases.split(";")))
        if listed != set(cases):
            print(f"CMake lists {sorted(listed)}, the script has {sorted(cases)}")
            return 1
        return 0
    if args.case not in cases:
        print(f"unknown case {args.case!r}; cases: {', '.join(cases)}")
        return 1
    try:
        if before:
            before(args)
        cases[args.case](Harness(args, args.case))
    except CaseSkipped as e:
        if under_ci():
            # CI must run every case: one it cannot stage is a failure there.
            print(f"{title} {args.case}: FAILED: cannot run under CI: {e}")
            return 1
        print(f"{title} {args.case}: skipped: {e}")
        return CaseSkipped.EXIT_CODE
    except CaseFailure as e:
        print(f"{title} {args.case}: FAILED\n{e}")
        return 1
    print(f"{title} {args.case}: passed")
    return 0
