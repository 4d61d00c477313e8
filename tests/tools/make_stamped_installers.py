#!/usr/bin/env python3
"""Installers for the tests that read a release's stamp the way Windows does:
one icon file of three sizes in three colours (16 red, 32 green, 48 blue),
and, from the real stub and the host tree's builder, "stamped.exe" (every
part of the stamp, a company name outside the ANSI code page),
"stamped-plain-format.exe" (the same without the integrity record, another
length) and "plain.exe" (no stamp).

usage: make_stamped_installers.py --kxbuild K --stub S --setup E --out DIR
"""

import argparse
import pathlib
import shutil
import struct
import subprocess
import sys

COLOURS = {16: (255, 0, 0), 32: (0, 255, 0), 48: (0, 0, 255)}
STAMP = ["--product-version", "2.3.4.5", "--product-name", "Acme Tool",
         "--company", "Società Ωμέγα", "--description", "Acme Tool Setup"]


def bitmap_picture(side, rgb):
    """A 32-bit bitmap picture of one colour, opaque: header, pixels bottom up, mask."""
    red, green, blue = rgb
    pixels = bytes((blue, green, red, 255)) * (side * side)
    mask = bytes(((side + 31) // 32) * 4 * side)
    header = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 32, 0, len(pixels) + len(mask),
                         0, 0, 0, 0)
    return header + pixels + mask


def icon_file(colours):
    pictures = [(side, bitmap_picture(side, rgb)) for side, rgb in sorted(colours.items())]
    offset = 6 + 16 * len(pictures)
    rows, data = b"", b""
    for side, picture in pictures:
        rows += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(picture), offset)
        offset += len(picture)
        data += picture
    return struct.pack("<HHH", 0, 1, len(pictures)) + rows + data


def main():
    parser = argparse.ArgumentParser()
    for option in ("--kxbuild", "--stub", "--setup", "--out"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    shutil.rmtree(out, ignore_errors=True)
    (out / "app").mkdir(parents=True)
    shutil.copyfile(args.setup, out / "app" / "setup.exe")
    (out / "app" / "version.txt").write_bytes(b"Acme Tool 2.3.4.5\r\n")
    (out / "release.ico").write_bytes(icon_file(COLOURS))
    stamp = STAMP + ["--icon", str(out / "release.ico")]
    for name, options in (("stamped.exe", stamp), ("stamped-plain-format.exe", stamp + ["--no-record"]),
                          ("plain.exe", [])):
        done = subprocess.run([args.kxbuild, "build", "--stub", args.stub, "-o", str(out / name),
                               *options, str(out / "app")], capture_output=True, text=True)
        if done.returncode != 0:
            print(f"make_stamped_installers: {name}: {done.stdout}{done.stderr}")
            return 1
    print(f"stamped installers made in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
