"""How Windows reads a file name, written down for the tests from Windows'
own rules, apart from the program under test: the names it takes for
devices, and the names it takes for one another.

Names are bytes in Windows-1252, as the installer handles them."""

# Every reserved device name, spelt out. A name is one of them when the
# part before its first dot, less trailing blanks, is one, in any case.
_PORTS = [b"0", b"1", b"2", b"3", b"4", b"5", b"6", b"7", b"8", b"9",
          b"\xb9", b"\xb2", b"\xb3"]  # and the superscripts one, two, three
RESERVED = frozenset([b"CON", b"PRN", b"AUX", b"NUL", b"CONIN$", b"CONOUT$"] +
                     [b"COM" + p for p in _PORTS] + [b"LPT" + p for p in _PORTS])


def is_device(component):
    """True when Windows opens a device for this one path component."""
    stem = component.split(b".", 1)[0].rstrip(b" ")
    return stem.upper() in RESERVED  # bytes.upper() changes ASCII letters only


def same_file_key(name):
    """What two names must share to be one file on Windows: "." steps gone,
    each step without trailing dots and blanks, case folded (Windows-1252
    letters by their Unicode case)."""
    steps = [s for s in name.replace(b"/", b"\\").split(b"\\") if s not in (b"", b".")]
    return "\\".join(s.rstrip(b". ").decode("cp1252").upper() for s in steps)
