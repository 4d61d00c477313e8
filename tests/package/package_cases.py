#!/usr/bin/env python3
"""The builder's packages tried as a new user would: the Debian package and
the Windows zip that scripts/package.sh made (once per test run, the
package_made fixture), each unpacked in a fresh folder; installers built
with no --stub, from a CMake project (tests/package/consumer) and from CPack,
each run under Wine, where it must start setup.exe with every file.

    package_cases.py --case NAME --packages DIR --kxbuild K --stub S --setup E
                     --driver D --scratch DIR
"""

import pathlib
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))
from e2e_harness import CaseFailure, case_table, digest, main, tree
from e2e_texts import EXIT_SETUP_MISSING, OWN_OK
from run_e2e import Checks, check_failed, check_ran_through

CASES, case = case_table()

SOURCE_ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
CONSUMER = pathlib.Path(__file__).resolve().parent / "consumer"
# The product's version, as its settings hold it: the packages' names carry it.
VERSION = re.search(r'#define KX_VERSION_TEXT "([0-9.]+)"',
                    (SOURCE_ROOT / "i18n/product_settings.h").read_text()).group(1)
DEB = f"kxbuild_{VERSION}_amd64.deb"
ZIP = f"kxbuild-{VERSION}-win32.zip"
TOOL_TIMEOUT_S = 120

# Every file each package holds, and nothing else.
CMAKE_FILES = ["KXBuildCPack.cmake", "KXBuildConfig.cmake", "KXBuildConfigVersion.cmake",
               "KXBuildInstaller.cmake"]
STUBS = ["kxstub-de.exe", "kxstub-en.exe", "kxstub-fr.exe", "kxstub.exe"]
DEB_FILES = sorted(["usr/bin/kxbuild", *("usr/share/kxbuild/" + s for s in STUBS),
                    *("usr/lib/cmake/KXBuild/" + f for f in CMAKE_FILES)])
ZIP_TOP = f"kxbuild-{VERSION}-win32"
ZIP_FILES = sorted([f"{ZIP_TOP}/kxbuild.exe", *(f"{ZIP_TOP}/{s}" for s in STUBS),
                    *(f"{ZIP_TOP}/lib/cmake/KXBuild/{f}" for f in CMAKE_FILES)])

# What each language's stub says when the payload has no setup.exe: the
# caption and the text of its report (French keeps the Italian text).
NO_SETUP_BOX = {
    "it": ("ATTENZIONE", "Impossibile avviare il programma di installazione."),
    "en": ("ATTENTION", "Unable to start the installation program."),
    "de": ("ACHTUNG", "Start des Installationsprogramms nicht m\u00f6glich."),
    "fr": ("ATTENTION", "Impossibile avviare il programma di installazione."),
}


def run(command, cwd=None, timeout=TOOL_TIMEOUT_S, expect=0):
    """A tool's run, its output (both streams) returned; a run that ends
    otherwise than `expect` fails the case."""
    done = subprocess.run(list(map(str, command)), cwd=cwd, capture_output=True, text=True,
                          timeout=timeout, errors="replace")
    output = done.stdout + done.stderr
    if done.returncode != expect:
        raise CaseFailure(f"{' '.join(map(str, command))}: exit {done.returncode}, "
                          f"expected {expect}:\n{output}")
    return output


def files_below(folder):
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file())


def no_building_machine_paths(checks, folder):
    """No file of a package names a folder of the machine that built it."""
    for path in folder.rglob("*"):
        if path.is_file():
            checks.that(str(SOURCE_ROOT).encode() not in path.read_bytes(),
                        f"{path} names the folder it was built in, {SOURCE_ROOT}")


def packages(h):
    return pathlib.Path(h.args.packages)


# Where a user unpacks a package: blanks and letters outside ASCII and
# outside the ANSI code page.
UNPACKED = "unpacked \u00fc \u7528\u6237"


def unpack_deb(h):
    """The .deb as dpkg-deb -x leaves it in a fresh folder: its root."""
    root = h.path(UNPACKED) / "deb"
    root.parent.mkdir(parents=True, exist_ok=True)
    run(["dpkg-deb", "-x", packages(h) / DEB, root])
    return root


def app_folder(h, name="app", with_setup=True):
    """A release's folder of files: setup.exe (the stand-in), a version
    text, files in a subfolder."""
    folder = h.path(name)
    (folder / "docs").mkdir(parents=True)
    if with_setup:
        shutil.copy(h.setup, folder / "setup.exe")
    (folder / "version.txt").write_bytes(b"1.2.3\r\n")
    (folder / "docs" / "manual.txt").write_bytes(b"manual\r\n" * 400)
    (folder / "docs" / "data.bin").write_bytes(h.random_bytes(20_000))
    return folder


def runs_through(h, installer, expected):
    """The installer, run under Wine, starts setup.exe with every file."""
    result = h.run(installer)
    checks = Checks(result)
    check_ran_through(checks, result, [], expected)
    checks.done()


def stub_line(text):
    return next((line for line in text.splitlines() if line.startswith("stub: ")), "")


@case
def deb_unpacked_builds_without_stub(h):
    """Unpacked anywhere, the Debian package holds what it says, names no
    folder of the building machine, and its kxbuild takes the stub beside it."""
    root = unpack_deb(h)
    checks = Checks()
    checks.equal(files_below(root), DEB_FILES, "the package's files")
    no_building_machine_paths(checks, root)
    kxbuild = root / "usr/bin/kxbuild"
    stub = root / "usr/share/kxbuild/kxstub.exe"
    for ask in ("--version", "--help"):
        checks.that(stub_line(run([kxbuild, ask])).startswith(f"stub: {stub} (language it)"),
                    f"{ask} does not name {stub}")
    folder = app_folder(h)
    output = run([kxbuild, "build", "-o", h.path("AppSetup.exe"), folder])
    checks.that(f", stub {stub} (shipped with kxbuild, language it)\n" in output,
                f"the summary does not name the stub: {output}")
    checks.done()
    runs_through(h, h.path("AppSetup.exe"), tree(folder))


@case
def deb_stub_per_language(h):
    """--language takes the stub of that language: its report is in it."""
    root = unpack_deb(h)
    kxbuild = root / "usr/bin/kxbuild"
    folder = app_folder(h, with_setup=False)
    checks = Checks()
    for language, (caption, text) in NO_SETUP_BOX.items():
        installer = h.path(f"nosetup-{language}.exe")
        run([kxbuild, "build", "--language", language, "--without-setup", "-o", installer, folder])
        result = h.run(installer, answers=["click:" + OWN_OK], expect_setup=False)
        sub = Checks(result)
        check_failed(sub, result, caption, text, EXIT_SETUP_MISSING)
        checks.failures += [f"{language}: {f}" for f in sub.failures]
    checks.done()


def configure_consumer(h, root, folder, *more):
    build = h.path("consumer-build")
    run(["cmake", "-S", CONSUMER, "-B", build, "-G", "Ninja",
         f"-DCMAKE_PREFIX_PATH={root / 'usr'}", f"-DAPP_DIR={folder}", *more])
    return build


@case
def cmake_add_installer(h):
    """find_package(KXBuild) against the unpacked package: kxbuild_add_installer
    makes an installer that runs, makes it again when a file changes, takes
    the stub of the LANGUAGE asked for, and says what is wrong with a call."""
    root = unpack_deb(h)
    folder = app_folder(h)
    build = configure_consumer(h, root, folder)
    run(["cmake", "--build", build])
    installer = build / "DemoSetup.exe"
    checks = Checks()
    german = (root / "usr/share/kxbuild/kxstub-de.exe").read_bytes()
    checks.that((build / "DemoSetupDe.exe").read_bytes().startswith(german),
                "DemoSetupDe.exe does not carry the German stub")
    checks.done()
    runs_through(h, installer, tree(folder))

    before = installer.read_bytes()
    (folder / "docs" / "manual.txt").write_bytes(b"changed manual\r\n")
    (folder / "added.txt").write_bytes(b"added after the first build\r\n")
    run(["cmake", "--build", build])
    checks = Checks()
    checks.that(installer.read_bytes() != before, "a changed file did not rebuild the installer")
    out = h.path("extracted")
    run([root / "usr/bin/kxbuild", "extract", installer, out, "--expand"])
    checks.equal(tree(out), tree(folder), "the rebuilt installer's files")

    broken = h.path("broken-build")
    output = run(["cmake", "-S", CONSUMER, "-B", broken, f"-DCMAKE_PREFIX_PATH={root / 'usr'}",
                  f"-DAPP_DIR={folder}", "-DBROKEN_CALL=ON"], expect=1)
    checks.that("kxbuild_add_installer(NoSource): SOURCE <folder> is missing" in output,
                f"a call without SOURCE: {output}")
    checks.done()


@case
def cpack_external(h):
    """CPack's External generator with the package's script makes
    <package file name>.exe of the staged tree, with the codec asked for."""
    root = unpack_deb(h)
    folder = app_folder(h)
    build = configure_consumer(h, root, folder)
    output = run(["cpack", "-G", "External"], cwd=build)
    installer = build / "kxdemo-1.2.3-Linux.exe"
    checks = Checks()
    checks.that(f"package: {installer} generated" in output, f"CPack's report: {output}")
    listing = run([root / "usr/bin/kxbuild", "list", installer])
    checks.that(re.search(r"\s1\s+\d+\s+\d+\s+kxdemo-1\.2\.3-Linux\.sxt\n", listing) is not None,
                f"not one xz pack of the staged tree: {listing}")
    checks.done()
    runs_through(h, installer, tree(folder))


def wine_tool(command, cwd):
    """A console program of Windows under Wine (no window, no display)."""
    return run(["wine", *command], cwd=cwd)


@case
def zip_kxbuild_exe_under_wine(h):
    """Unzipped in a fresh folder, the zip holds the Debian package's stubs,
    and kxbuild.exe takes the one beside it and builds what the Debian
    package's kxbuild builds, byte for byte."""
    root = h.path(UNPACKED) / "zip"
    root.mkdir(parents=True)
    run(["unzip", "-q", packages(h) / ZIP, "-d", root])
    checks = Checks()
    checks.equal(files_below(root), ZIP_FILES, "the zip's files")
    no_building_machine_paths(checks, root)
    # The same stubs as the Debian package's: an installer's bytes do not
    # depend on the system it was built on.
    deb = unpack_deb(h)
    for stub in STUBS:
        checks.that((root / ZIP_TOP / stub).read_bytes() ==
                    (deb / "usr/share/kxbuild" / stub).read_bytes(),
                    f"{stub}: the zip's differs from the Debian package's")
    shutil.copytree(app_folder(h), root / "app")
    kxbuild = f"{ZIP_TOP}\\kxbuild.exe"
    version = wine_tool([kxbuild, "--version"], root)
    checks.that(f"{ZIP_TOP}\\kxstub.exe (language it)" in stub_line(version),
                f"--version does not name the stub beside kxbuild.exe: {version}")
    output = wine_tool([kxbuild, "build", "--threads", "1", "-o", "AppSetup.exe", "app"], root)
    checks.that(f"{ZIP_TOP}\\kxstub.exe (shipped with kxbuild, language it)" in output,
                f"the summary does not name the stub: {output}")
    run([deb / "usr/bin/kxbuild", "build", "--threads", "1", "-o", h.path("linux.exe"),
         root / "app"])
    checks.that((root / "AppSetup.exe").read_bytes() == h.path("linux.exe").read_bytes(),
                "kxbuild.exe and the Debian package's kxbuild built other bytes")
    checks.done()
    runs_through(h, root / "AppSetup.exe", tree(root / "app"))


if __name__ == "__main__":
    sys.exit(main("package", CASES, tools=("packages",)))
