"""Windows icon files (.ico): several sizes of one picture in one file.

Sizes below 256 are stored as 32-bit bitmaps with an alpha channel and the
AND mask older systems read; the 256-pixel picture is stored as PNG, as
Windows Vista and later expect it (a 256-pixel bitmap would take 256 KiB).
"""

import struct
import zlib


def encode_ico(pictures):
    """pictures: {size: rows of (r, g, b, a)}, top row first."""
    images = [(size, _png(rows) if size >= 256 else _dib(rows))
              for size, rows in sorted(pictures.items())]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, image in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        data += image
    return header + entries + data


def _dib(rows):
    """A BITMAPINFOHEADER twice the picture's height (colour, then mask), bottom row first."""
    size = len(rows)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:  # transparent where nothing covers
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colour) + len(mask),
                         0, 0, 0, 0)
    return header + colour + mask


def _png(rows):
    size = len(rows)
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    # 8-bit RGBA, no interlace; level 9 and no timestamp keep the bytes fixed.
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
