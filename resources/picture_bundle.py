"""The picture bundle: every bitmap of the program in one resource.

The layout is drawn in framework/picture_bundle.h, which reads it; this
writes it. Pictures go in as .bmp files and are stored as packed DIBs, the
bytes a BITMAP resource holds.
"""

import struct

MAGIC = b"KXPB"
FILE_HEADER = 14  # a .bmp file's BITMAPFILEHEADER, which a resource leaves out


def packed_dib(bmp):
    """The .bmp file less its file header; its pixels must follow at once."""
    kind, _, _, _, pixels_at = struct.unpack_from("<2sIHHI", bmp)
    info_size, _, _, _, bits, _, _, _, _, colours, _ = struct.unpack_from("<IiiHHIIiiII", bmp, FILE_HEADER)
    table = colours or (1 << bits if bits <= 8 else 0)
    if kind != b"BM" or pixels_at != FILE_HEADER + info_size + 4 * table:
        raise ValueError("not a .bmp file whose pixels follow its colour table")
    return bmp[FILE_HEADER:]


def bundle(pictures):
    """The bundle's content from {name: .bmp file bytes}, in the given order."""
    names = [name.upper() for name in pictures]
    if len(set(names)) != len(names):
        raise ValueError("two pictures share a name")
    data = [packed_dib(bmp) for bmp in pictures.values()]
    out = bytearray(MAGIC + struct.pack("<I", len(data)))
    for name, dib in zip(pictures, data):
        encoded = name.encode("ascii")
        if not 1 <= len(encoded) <= 255:
            raise ValueError("a picture name must be 1 to 255 characters: %r" % name)
        out += struct.pack("<B", len(encoded)) + encoded + struct.pack("<I", len(dib))
    for dib in data:
        out += dib
    return bytes(out)
