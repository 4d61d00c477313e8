#!/usr/bin/env python3
"""Makes a small picture bundle the way the build makes the program's, with
the real writer (resources/picture_bundle.py) and the zstd program.

usage: make_picture_fixture.py OUTDIR ZSTD

Writes OUTDIR/pictures.kxpb.zst and, for each picture, OUTDIR/NAME.bmp.
"""

import os
import pathlib
import subprocess
import sys

RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "resources"
sys.path.insert(0, str(RESOURCES))
sys.dont_write_bytecode = True

from artwork.canvas import encode_bmp  # noqa: E402
from picture_bundle import bundle  # noqa: E402

# Two small pictures with known pixels: rows top-down, (r, g, b).
PICTURES = {
    "Corner_Mark": (2, 2, [[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (255, 255, 255)]]),
    "STRIPE": (3, 1, [[(1, 2, 3), (4, 5, 6), (7, 8, 9)]]),
}


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_picture_fixture.py OUTDIR ZSTD\n")
        return 2
    out = pathlib.Path(argv[1])
    out.mkdir(parents=True, exist_ok=True)
    files = {name: encode_bmp(w, h, rows) for name, (w, h, rows) in PICTURES.items()}
    for name, data in files.items():
        (out / (name + ".bmp")).write_bytes(data)
    raw = out / "pictures.kxpb"
    raw.write_bytes(bundle(files))
    subprocess.run([argv[2], "-19", "-q", "-f", str(raw), "-o", str(raw) + ".zst"], check=True)
    os.remove(raw)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
