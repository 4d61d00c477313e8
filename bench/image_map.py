#!/usr/bin/env python3
"""Where the bytes of a PE32 program come from, for bench/stub_image_map.sh.

    image_map.py PROGRAM.exe LINKER.map

Prints three tables: the sections of the file as Windows sees them (bytes in
the file, bytes in memory); what each library (static archive, object or
compiled resource script) put into each output section, from the GNU ld map
written when the program was linked; and the resources by type and name,
from the file's own resource directory.
"""

import collections
import re
import struct
import sys

# Output sections shown as columns; everything else is summed under "other".
COLUMNS = [".text", ".rdata", ".eh_frame", ".data", ".rsrc", ".idata", ".reloc"]
NO_FILE_BYTES = {".bss", ".endjunk"}
RESOURCE_TYPES = {1: "CURSOR", 2: "BITMAP", 3: "ICON", 4: "MENU", 5: "DIALOG", 6: "STRING",
                  9: "ACCELERATOR", 10: "RCDATA", 12: "GROUP_CURSOR", 14: "GROUP_ICON",
                  16: "VERSION", 24: "MANIFEST"}

OUTPUT_SECTION = re.compile(r"^(\.[\w$.]+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)")
INPUT_LINE = re.compile(r"^ (\S+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$")
INPUT_CONTINUED = re.compile(r"^\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$")
ARCHIVE_MEMBER = re.compile(r"^(.*)\((.*)\)$")


def library_of(source):
    """libfoo.a for an archive member, the file name for an object or resource."""
    member = ARCHIVE_MEMBER.match(source)
    path = member.group(1) if member else source
    name = path.rsplit("/", 1)[-1]
    if source == "dll stuff":
        return "(linker: relocations)"
    return name


def map_sizes(map_path):
    """{(library, output section): bytes} from the input sections of a GNU ld map."""
    sizes = collections.Counter()
    output = None
    started = False
    name_alone = False  # the previous line held only a long input section name
    with open(map_path, errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if line.startswith("Linker script and memory map"):
                started = True
                continue
            if not started:
                continue
            section = OUTPUT_SECTION.match(line)
            if section and not line.startswith(" "):
                output = section.group(1)
                continue
            found = INPUT_LINE.match(line)
            if found:
                size, source = int(found.group(2), 16), found.group(3)
            else:
                continued = INPUT_CONTINUED.match(line) if name_alone else None
                name_alone = line.startswith(" .") and len(line.split()) == 1
                if not continued:
                    continue
                size, source = int(continued.group(1), 16), continued.group(2)
            name_alone = False
            if output and size:
                sizes[(library_of(source), output)] += size
    return sizes


def pe_sections(data):
    """[(name, raw size, virtual size, raw offset, virtual address)] and the image base."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from(
        "<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    sections = []
    for i in range(count):
        entry = table + 40 * i
        name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
        virtual_size, address, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
        sections.append((name, raw_size, virtual_size, raw_offset, address))
    return sections


def resources(data, sections):
    """[(type, name, bytes)] from the resource directory."""
    rsrc = next((s for s in sections if s[0] == ".rsrc"), None)
    if not rsrc:
        return []
    _, _, _, base, address = rsrc

    def name_of(entry_id):
        if entry_id & 0x80000000:
            at = base + (entry_id & 0x7FFFFFFF)
            length = struct.unpack_from("<H", data, at)[0]
            return data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
        return entry_id

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, base + offset + 12)
        for i in range(named + numbered):
            yield struct.unpack_from("<II", data, base + offset + 16 + 8 * i)

    found = []
    for type_id, type_at in entries(0):
        for name_id, name_at in entries(type_at & 0x7FFFFFFF):
            for _, leaf_at in entries(name_at & 0x7FFFFFFF):
                size = struct.unpack_from("<I", data, base + leaf_at + 4)[0]
                kind = name_of(type_id)
                found.append((RESOURCE_TYPES.get(kind, kind), name_of(name_id), size))
    return found


def number(n):
    return f"{n:,}"


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: image_map.py PROGRAM.exe LINKER.map\n")
        return 2
    exe, map_path = argv[1], argv[2]
    with open(exe, "rb") as f:
        data = f.read()
    sections = pe_sections(data)

    print(f"{exe}: {number(len(data))} bytes")
    print(f"\n{'section':<10} {'in file':>10} {'in memory':>10}")
    for name, raw, virtual, _, _ in sections:
        print(f"{name:<10} {number(raw):>10} {number(virtual):>10}")
    headers = len(data) - sum(s[1] for s in sections)
    print(f"{'headers':<10} {number(headers):>10}")

    sizes = map_sizes(map_path)
    libraries = collections.Counter()
    for (library, output), size in sizes.items():
        if output not in NO_FILE_BYTES:
            libraries[library] += size
    print(f"\nby library, bytes each put into the program's sections (from {map_path};"
          " .bss takes no room in the file and is left out)")
    header = f"{'library':<28}" + "".join(f"{c:>10}" for c in COLUMNS) + f"{'other':>8}{'total':>11}"
    print(header)
    column_totals = collections.Counter()
    for library, total in libraries.most_common():
        cells = [sizes[(library, c)] for c in COLUMNS]
        other = total - sum(cells)
        for c, v in zip(COLUMNS + ["other"], cells + [other]):
            column_totals[c] += v
        print(f"{library:<28}" + "".join(f"{number(v):>10}" for v in cells) +
              f"{number(other):>8}{number(total):>11}")
    print(f"{'all':<28}" + "".join(f"{number(column_totals[c]):>10}" for c in COLUMNS) +
          f"{number(column_totals['other']):>8}{number(sum(libraries.values())):>11}")
    print(f"(the file's {number(len(data))} bytes are these plus headers and the padding "
          "of each section to 512 bytes)")

    found = resources(data, sections)
    if found:
        by_type = collections.Counter()
        for kind, _, size in found:
            by_type[kind] += size
        print("\nresources by type")
        for kind, size in by_type.most_common():
            names = [n for k, n, _ in found if k == kind]
            shown = ", ".join(str(n) for n in names[:4]) + (", ..." if len(names) > 4 else "")
            print(f"{str(kind):<14} {number(size):>10}  {len(names):>3} x  {shown}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
