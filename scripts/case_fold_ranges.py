#!/usr/bin/env python3
"""The range table of Unicode simple case folding in platform/case_fold.cpp,
made from the Unicode data Python carries.

    case_fold_ranges.py                 # prints the table
    case_fold_ranges.py --check FILE    # exit 1 when FILE's table differs

Simple folding maps one code point to one: CaseFolding.txt's C and S lines.
Python gives the full folding (C and F); where that takes more than one code
point, the S line is the simple lower case, which Python gives.
"""

import sys
import unicodedata

BEGIN = "// --- ranges begin"
END = "// --- ranges end"


def simple_fold(c):
    full = c.casefold()
    if len(full) == 1:
        return ord(full)
    lower = c.lower()
    return ord(lower) if len(lower) == 1 else ord(c)


def mappings():
    out = {}
    for cp in range(0x110000):
        if 0xD800 <= cp < 0xE000:
            continue
        folded = simple_fold(chr(cp))
        if folded != cp:
            out[cp] = folded
    return out


def ranges(folds):
    """(first, last, delta, stride): every stride-th code point from first to
    last folds to itself plus delta; the others between stay."""
    keys = sorted(folds)
    out, i = [], 0
    while i < len(keys):
        first = keys[i]
        delta = folds[first] - first
        best, best_end = (first, first, delta, 1), i
        for stride in (1, 2):
            j = i
            while (j + 1 < len(keys) and keys[j + 1] == keys[j] + stride
                   and folds[keys[j + 1]] - keys[j + 1] == delta):
                j += 1
            if keys[j] > best[1]:
                best, best_end = (first, keys[j], delta, stride), j
        out.append(best)
        i = best_end + 1
    return out


def table_text():
    lines = [f"    // Unicode {unicodedata.unidata_version}"]
    lines += ["    {0x%04X, 0x%04X, %d, %d}," % r for r in ranges(mappings())]
    return "\n".join(lines) + "\n"


def main(argv):
    text = table_text()
    if len(argv) == 3 and argv[1] == "--check":
        source = open(argv[2], encoding="utf-8").read()
        inside = source.split(BEGIN + "\n", 1)[1].split("    " + END, 1)[0]
        if inside != text:
            print(f"{argv[2]}: the fold table is not Unicode simple case folding "
                  f"(Unicode {unicodedata.unidata_version}); make it again with {argv[0]}")
            return 1
        print(f"{argv[2]}: the fold table matches Unicode {unicodedata.unidata_version}")
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
