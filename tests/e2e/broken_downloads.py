#!/usr/bin/env python3
"""Broken downloads under Wine: a good installer cut short at many points,
with single bytes flipped in its markers and name lines, and with garbage
appended. Every variant must end in what its bytes honestly say: the packs a
reader of the format finds extracted whole and setup.exe started, or the
message box for a damaged archive, a missing setup program, or a file that
cannot be created; never a crash, a hang, or a file outside the work
directory.

What each variant should give is worked out by a small reader of the pack
format below, independent of the program under test.

With --record the installer carries the builder's integrity record: then
every variant that is not byte for byte the built installer must end in the
damaged-archive report with an empty work directory, never in a started
setup.exe. Without it the installer is built to the plain pack format and
each variant ends as the reader predicts.

    broken_downloads.py --kxbuild K --stub S --setup E --driver D --scratch DIR
                        [--record] [--full | --limit N]   (KX_BROKEN_FULL=1 also runs all)
"""

import argparse
import collections
import gzip
import lzma
import os
import random
import subprocess
import sys
import zlib

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from e2e_harness import CaseFailure, Harness, ansi, digest, pack, tree, unix_path, x_error_hint
from e2e_texts import (CAPTION_ERROR, CAPTION_WARNING, EXIT_DAMAGED, EXIT_FILE_ERROR,
                       EXIT_SETUP_MISSING, EXIT_SETUP_NOT_STARTABLE, TEXT_CANNOT_CREATE,
                       TEXT_CANNOT_OPEN, TEXT_DAMAGED, TEXT_NO_SETUP)
from e2e_texts import END_MARKER as END, START_MARKER as START
from windows_names import is_device, same_file_key

NAME_LINE_LIMIT = 1024  # the program gives up on longer name lines
MAX_NAME = 259
MAX_PACKS = 50

# Outcome kinds: what the user sees at the end of a run.
RAN = "setup started"
DAMAGED = "damaged archive"
NO_SETUP = "setup missing"
CANNOT_CREATE = "cannot create file"
CANNOT_OPEN = "cannot open file"  # a setup pack named twice: gone after the first
UNSURE = "any reported end"  # an expanded pack whose bytes changed
# The exit codes each outcome may end with: a setup.exe whose bytes changed
# may be there and not start.
EXIT_CODES = {RAN: (0,), DAMAGED: (EXIT_DAMAGED,), NO_SETUP: (EXIT_SETUP_MISSING, EXIT_SETUP_NOT_STARTABLE),
              CANNOT_CREATE: (EXIT_FILE_ERROR,), CANNOT_OPEN: (EXIT_FILE_ERROR,)}
# zstd and xz packs carry their checksums: changed bytes are always a damaged archive.
CHECKED_KINDS = (b".szs", b".sxs")
DEFAULT_LIMIT = 42


# --- a reader of the pack format ---------------------------------------------

def safe_component(part):
    if part == b".":
        return True
    if part == b".." or any(c < 0x20 or c == 0x7F or chr(c) in ':*?"<>|' for c in part):
        return False
    if part[-1:] in (b".", b" "):
        return False
    return not is_device(part)


def safe_name(name):
    parts = name.replace(b"/", b"\\").split(b"\\")
    if not name or parts[0] == b"":
        return False
    return all(safe_component(p) for p in parts if p) and b"" not in parts[:-1]


def read_packs(data):
    """[(name, data)] as the format gives them, or None for a damaged payload."""
    if data[-len(END):] != END:
        return None  # only unsigned variants are made here
    payload_end = len(data) - len(END)
    packs, p = [], data.find(START)
    while p >= 0:
        if p >= payload_end or len(packs) == MAX_PACKS:
            return None
        line_end = data.find(b"\n", p + len(START) + 1)
        name_start = p + len(START) + 1
        if line_end < 0 or line_end - name_start >= NAME_LINE_LIMIT:
            return None
        name = data[name_start:line_end].strip(bytes(range(0x21)))
        if not safe_name(name) or len(name) >= MAX_NAME:
            return None
        if packs:
            closing = p - len(END) if data[p - len(END):p] == END else p
            if closing < packs[-1][1]:
                return None
            packs[-1][2] = closing
        packs.append([name, line_end + 1, None])
        p = data.find(START, line_end + 1)
    if packs:
        if payload_end < packs[-1][1]:
            return None
        packs[-1][2] = payload_end
    if not targets_sound([name for name, _, _ in packs]):
        return None
    return [(name, data[start:end]) for name, start, end in packs]


TAR_KINDS = (b".stz", b".szt", b".sxt")
FILE_KINDS = (b".sgz", b".szs", b".sxs")


def expansion_target(name):
    """The file a compressed tar (its name less 4 bytes, plus ".tar") or a
    compressed file (its name less 4 bytes) expands into; None for the other
    packs."""
    tail = name.replace(b"\\", b"/").split(b"/")[-1].lower()
    if tail.endswith(TAR_KINDS):
        return name[:-4] + b".tar"
    if tail.endswith(FILE_KINDS):
        return name[:-4]
    return None


def targets_sound(names):
    """No expansion target that is an unsafe name, a folder, setup.exe, or
    another pack or target under Windows' reading of names."""
    targets = [expansion_target(n) for n in names]
    for i, target in enumerate(targets):
        if target is None:
            continue
        if not safe_name(target) or target[-1:] in (b"/", b"\\"):
            return False
        key = same_file_key(target)
        others = [same_file_key(n) for n in names] + ["SETUP.EXE"]
        others += [same_file_key(t) for j, t in enumerate(targets) if t is not None and j != i]
        if key in others:
            return False
    return True


def predict(data, good_packs, setup_tree):
    """(kind, expected work directory tree or None) for one variant."""
    packs = read_packs(data)
    if packs is None:
        return DAMAGED, {}
    files = {}  # lower-case name -> (name as first created, content)
    for name, content in packs:
        parts = [p for p in name.replace(b"/", b"\\").split(b"\\") if p != b"."]
        if len(parts) != 1 or not parts[0]:
            return CANNOT_CREATE, None  # no directories exist while packs are copied
        key = parts[0].lower()
        files[key] = (files.get(key, (parts[0],))[0], content)
    expanded = {}
    for name, _ in packs:
        key = name.lower()
        if key.endswith(b".sgz") and key in files and files[key][1] == good_packs.get(b"pair.sgz"):
            # The good members, whoever reads them, expand to what they hold.
            content = gzip.decompress(good_packs[b"pair.sgz"])
            expanded[files.pop(key)[0][:-4].decode("cp1252")] = digest(content)
            continue
        if key.endswith((b".sgz", b".stz")) and key in files and not gzip_whole(files[key][1]):
            return DAMAGED, None  # its own CRC-32 or its deflate data says so
        if key == b"setup.szt" and key in files and files[key][1] == good_packs.get(key):
            del files[key]  # streamed as it is decoded: its tree, or nothing of it
            expanded.update(setup_tree)
            continue
        if key.endswith((b".sgz", b".str", b".szt", b".sxt")):
            return UNSURE, None
        if key[-4:] in CHECKED_KINDS:
            if key not in files:
                return CANNOT_OPEN, None
            good = {c for n, c in good_packs.items() if n.lower()[-4:] == key[-4:]}
            if files[key][1] not in good:
                return DAMAGED, None
            expanded[files.pop(key)[0][:-4].decode("cp1252")] = digest(CHECKED_CONTENT)
            continue
        if key.endswith(b".stz"):
            if key not in files:
                return CANNOT_OPEN, None
            if files[key][1] != good_packs.get(b"setup.stz"):
                return UNSURE, None
            del files[key]
            expanded.update(setup_tree)
    result = {n.decode("cp1252"): digest(c) for n, c in files.values()}
    result.update(expanded)
    kind = RAN if any(k.lower() == "setup.exe" for k in result) else NO_SETUP
    return kind, result


# --- the variants ------------------------------------------------------------

def marker_spans(data, first):
    """(offset, length) of every start and end marker from the payload on."""
    spans = []
    for marker in (START, END):
        at = data.find(marker, first)
        while at >= 0:
            spans.append((at, len(marker)))
            at = data.find(marker, at + 1)
    return sorted(spans)


def pack_spans(data, first):
    """(name, offset, length) of every pack's data, as the format gives them."""
    packs, at = [], data.find(START, first)
    while at >= 0:
        name_start = at + len(START) + 1
        line_end = data.index(b"\n", name_start)
        end = data.find(START, line_end)
        end = len(data) - len(END) if end < 0 else end - (len(END) if data[end - len(END):end] == END else 0)
        packs.append((data[name_start:line_end], line_end + 1, end - line_end - 1))
        at = data.find(START, line_end)
    return packs


def name_line_spans(data, first):
    spans, at = [], data.find(START, first)
    while at >= 0:
        name_start = at + len(START) + 1
        spans.append((name_start, data.index(b"\n", name_start) + 1 - name_start))
        at = data.find(START, at + 1)
    return spans


def variants(data, payload_start, full):
    """(group, label, bytes) of every damaged variant of the good installer."""
    cuts = {}
    step = 4096 if full else 16384
    for at in range(payload_start, len(data), step):
        cuts[at] = "every %d KiB" % (step // 1024)
    for at, length in marker_spans(data, payload_start):
        for edge in (at, at + length):
            for delta in (-1, 0, 1, 9):
                cuts.setdefault(edge + delta, "around a marker")
    for at in sorted(cuts):
        if payload_start <= at < len(data):
            yield "cut " + cuts[at], "cut at %d" % at, data[:at]
    flips = (0x01, 0x80) if full else (0x01,)
    spans = [("flip in a marker", s) for s in marker_spans(data, payload_start)]
    spans += [("flip in a name line", s) for s in name_line_spans(data, payload_start)]
    for group, (at, length) in spans:
        for i in range(at, at + length):
            for mask in flips:
                changed = bytearray(data)
                changed[i] ^= mask
                yield group, "xor %#04x at %d" % (mask, i), bytes(changed)
    for name, at, length in pack_spans(data, payload_start):
        if name == RECORD_NAME:
            continue
        for i in sorted({at, at + length // 2, at + length - 1}):
            changed = bytearray(data)
            changed[i] ^= 0x01
            yield "flip inside a pack", "xor 0x01 at %d (%s)" % (i, name.decode()), bytes(changed)
    rng = random.Random("garbage")
    for size in ((1, 7, 100, 4096, 70000) if full else (1, 7, 4096)):
        yield "appended garbage", "%d bytes appended" % size, data + rng.randbytes(size)
    yield "appended garbage", "end marker appended", data + END
    yield "appended garbage", "a second payload appended", data + data[payload_start:]


def sample(all_variants, limit, kind_of):
    """Every variant class and every outcome it leads to stays represented;
    the rest is a fixed random pick."""
    by_group = collections.defaultdict(list)
    for v in all_variants:
        by_group[(v[0], kind_of(v[2]))].append(v)
    rng = random.Random("sample")
    quota = max(1, limit // len(by_group))
    picked = []
    for group in sorted(by_group):
        items = by_group[group]
        picked += items if len(items) <= quota else rng.sample(items, quota)
    return picked


# --- running one variant -----------------------------------------------------

def snapshot(h):
    """Every path below the case folder but the temp folder's content and the
    run's own report files."""
    own = {h.path("report.json"), h.path("setup-record.txt")}
    return {p for p in h.dir.rglob("*") if h.temp not in p.parents and p not in own}


def setup_tar(h, name):
    """The setup folder as an uncompressed tar, as the builder would write it."""
    run = subprocess.run([str(h.kxbuild), "extract", str(h.path("good.exe")), str(h.path("raw"))],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise CaseFailure("kxbuild extract failed: " + run.stdout + run.stderr)
    packed = h.path("raw/" + name.decode()).read_bytes()
    if name.endswith(b".stz"):
        return gzip.decompress(packed)
    return subprocess.run(["zstd", "-q", "-dc"], input=packed, capture_output=True, check=True).stdout


def check_run(h, result, kind, expected, before):
    problems = []
    report = result.report
    if report["hang"]:
        problems.append("hang")
    if not report["started"]:
        problems.append("did not start: " + report["start_error"])
    if report["exit_code"] not in {code for codes in EXIT_CODES.values() for code in codes}:
        problems.append("crash: exit code %#x" % report["exit_code"])
    if len(result.records) > 1:
        problems.append("setup.exe started %d times" % len(result.records))
    escapes = sorted(str(p) for p in snapshot(h) - before)
    escapes += [p.name for p in h.temp.iterdir() if p not in result.work_dirs]
    if escapes:
        problems.append("escape: " + ", ".join(escapes))
    if len(result.work_dirs) > 1:
        problems.append("work directories: %r in %r" % (result.work_dirs, list(h.temp.iterdir())))
        return problems, "?"
    # A failed run leaves no empty work directory; it removes it.
    work_dir = result.work_dirs[0] if result.work_dirs else None
    if work_dir and result.record is None and not any(work_dir.iterdir()):
        problems.append("an empty work directory was left")
    left = tree(work_dir) if work_dir else {}
    boxes = [(d["class"], ansi(d["caption"]), ansi(d["text"])) for d in result.dialogs]
    if any(not d["closed"] or not d["planned"] for d in result.dialogs):
        problems.append("boxes not closed or too many: %r" % boxes)
    seen = outcome(result, boxes)
    if seen in EXIT_CODES and report["exit_code"] not in EXIT_CODES[seen]:
        problems.append("%s with exit code %#x" % (seen, report["exit_code"]))
    if kind == UNSURE:
        # A changed expansion may also be refused whole: a ".stz" whose gzip
        # magic changed is read through as it is, and its "tar" is no tar.
        if seen not in (RAN, NO_SETUP, CANNOT_CREATE, CANNOT_OPEN, DAMAGED):
            problems.append("outcome %s" % seen)
        return problems, seen
    if seen != kind:
        problems.append("expected %s, saw %s %r" % (kind, seen, boxes))
    elif expected is not None and left != expected:
        problems.append("work directory %r, expected %r" % (left, expected))
    if seen == RAN and (work_dir is None or unix_path(result.record.working_directory) != work_dir):
        problems.append("setup ran in " + result.record.working_directory)
    return problems, seen


def outcome(result, boxes):
    if result.record is not None:
        return RAN if not boxes else "setup started and a box"
    if len(boxes) != 1 or boxes[0][0] != "TfrmMsgBox":
        return "boxes %r" % boxes
    _, caption, text = boxes[0]
    if caption == CAPTION_WARNING and text.startswith(TEXT_DAMAGED):
        return DAMAGED
    if caption == CAPTION_WARNING and text.startswith(TEXT_NO_SETUP):
        return NO_SETUP
    if caption == CAPTION_ERROR and text.startswith(TEXT_CANNOT_CREATE):
        return CANNOT_CREATE
    if caption == CAPTION_ERROR and text.startswith(TEXT_CANNOT_OPEN):
        return CANNOT_OPEN
    return "box %r" % (boxes[0],)


CHECKED_CONTENT = b"expanded text\r\n" * 400


def setup_pack(record):
    """The tar pack that delivers setup.exe: gzip in the plain format, and a
    zstd pack, which the installer streams, under the record."""
    return b"setup.szt" if record else b"setup.stz"


def zstd_frames(data, size):
    """Frames of `size` bytes each, stating their sizes, back to back: a pack
    the installer decodes frame by frame on several threads."""
    return b"".join(subprocess.run(["zstd", "-q", "-c", "--stream-size=%d" % len(piece)], input=piece,
                                   capture_output=True, check=True).stdout
                    for piece in (data[i:i + size] for i in range(0, len(data), size)))


def xz_blocks(data, size):
    """xz blocks of `size` bytes that record their sizes (the threaded
    encoder's), which the installer decodes on several threads."""
    return subprocess.run(["xz", "-q", "-T2", "--block-size=%d" % size, "-c"], input=data,
                          capture_output=True, check=True).stdout


def build_good(h, record):
    """Packs like the shipped payload but small, so cuts across it stay few:
    ".itz", ".ptz" (with the end marker text inside), the tar pack with
    setup.exe (setup_pack; with the record cut into frames of 64 KiB), a
    ".txt" manifest, a zstd pack in frames and an xz pack in blocks, a gzip
    pack of two members back to back, ".upz", and a last pack with no
    extension."""
    itz = h.write("in/KX6.itz", h.random_bytes(12_000))
    ptz = h.write("in/KX6.ptz", h.random_bytes(5_000) + END + h.random_bytes(3_000))
    manifest = h.write("in/manifest.txt", b"KX6.itz\r\nKX6.ptz\r\nKX6.upz\r\nKX6\r\n")
    upz = h.write("in/KX6.upz", b"upz " * 2000)
    last = h.write("in/KX6", h.random_bytes(2_000))
    zst = h.write("in/notes.szs", zstd_frames(CHECKED_CONTENT, 2000))
    xz = h.write("in/terms.sxs", xz_blocks(CHECKED_CONTENT, 2048))
    pair = h.write("in/pair.sgz", gzip.compress(CHECKED_CONTENT[:3000], mtime=0) +
                   gzip.compress(CHECKED_CONTENT[3000:], mtime=0))
    folder = h.setup_folder()
    flags = ["--frame-size", "64K"] if record else ["--no-record"]
    codec = "zstd" if record else "gzip"
    good = h.build("good.exe", [itz, ptz, folder, manifest, zst, xz, pair, upz, last], codec=codec,
                   flags=flags).read_bytes()
    return good, tree(folder)


# --- packs that are not what their names say ----------------------------------

def zstd_of(data):
    return subprocess.run(["zstd", "-q", "-c"], input=data, capture_output=True, check=True).stdout


def gzip_reader(data):
    """What zlib's gz reader makes of gzip data: members while they come,
    whatever follows them dropped."""
    out = b""
    while data[:2] == b"\x1f\x8b":
        member = zlib.decompressobj(31)
        out += member.decompress(data)
        if not member.eof:
            break
        data = member.unused_data
    return out


def gzip_whole(data):
    """False when zlib's gz reader finds the members it reads damaged or cut
    short (its checks: the deflate data, the CRC-32, the length)."""
    try:
        while data[:2] == b"\x1f\x8b":
            member = zlib.decompressobj(31)
            member.decompress(data)
            if not member.eof:
                return False
            data = member.unused_data
    except zlib.error:
        return False
    return True


def decoded_length(data):
    """What the pack's bytes decode to by the codec they really are in, as a
    record made by hand for them would state it."""
    if data[:2] == b"\x1f\x8b":
        return len(gzip_reader(data))
    if data[:4] == b"\x28\xb5\x2f\xfd":
        return len(subprocess.run(["zstd", "-q", "-dc"], input=data, capture_output=True,
                                  check=True).stdout)
    if data[:6] == b"\xfd7zXZ\x00":
        return len(lzma.decompress(data))
    return len(data)


def record_for(packs):
    """A version 2 record for (name, data) packs that vouches for them as
    they are: every byte summed, each expanded length what the bytes really
    decode to."""
    lines = [b"kx-pack-record 2\n"]
    for name, data in packs:
        expanded = decoded_length(data) if name.lower().endswith(TAR_KINDS + FILE_KINDS) else len(data)
        lines.append(b"crc32 %08x %d %d %s\n" % (zlib.crc32(data), len(data), expanded, name))
    return b"".join(lines) + b"end kx-pack-record\n"


def kind_variants(good, payload_start, record, setup_tar):
    """The good installer with a compressed pack swapped for data of another
    kind, or for whole gzip members with something after them; with the
    record, the record made anew to vouch for the bytes, as an older builder
    or a hand would have made it."""
    packs = [(n, d) for n, d in read_packs(good) if n != RECORD_NAME]
    content = dict(packs)
    pair = content[b"pair.sgz"]
    second_changed = bytearray(gzip.compress(CHECKED_CONTENT[3000:], mtime=0))
    second_changed[0] ^= 0x01
    swaps = [
        (b"notes.szs", lzma.compress(CHECKED_CONTENT, check=lzma.CHECK_CRC64), "xz in a zstd pack"),
        (b"terms.sxs", zstd_of(CHECKED_CONTENT), "zstd in an xz pack"),
        (b"pair.sgz", CHECKED_CONTENT, "plain text in a gzip pack"),
        (b"pair.sgz", zstd_of(CHECKED_CONTENT), "zstd in a gzip pack"),
        (b"pair.sgz", gzip.compress(CHECKED_CONTENT[:3000], mtime=0) + bytes(second_changed),
         "a second gzip member with its magic changed"),
        (b"pair.sgz", pair + b"\0" * 512, "zeros after the gzip members"),
        (setup_pack(record), setup_tar, "a plain tar in a compressed tar pack"),
    ]
    for name, data, label in swaps:
        swapped = [(n, data if n == name else d) for n, d in packs]
        payload = b"".join(pack(n.decode("cp1252"), d) for n, d in swapped)
        if record:
            payload = pack(RECORD_NAME.decode(), record_for(swapped)) + payload
        yield "pack of another kind", label, good[:payload_start] + payload


RECORD_NAME = b"kx-pack-record"


def recorded_predictor(good, good_packs, setup_tree):
    """With the integrity record, only the built bytes themselves run, and
    the record is not left in the work directory."""
    kind, expected = predict(good, good_packs, setup_tree)
    expected = {n: d for n, d in expected.items() if n != RECORD_NAME.decode()}

    def predict_recorded(data):
        return (kind, expected) if data == good else (DAMAGED, {})
    return predict_recorded


def record_frame_labels(good, payload_start):
    """Variants that damage the record's own frame, run in every sample: its
    start marker's first and last byte, its name's first byte and LF, its end
    marker's first and last byte, and the cut right after it."""
    name_at = payload_start + len(START) + 1
    end_at = good.find(END, payload_start)
    flips = (payload_start, payload_start + len(START) - 1, name_at, name_at + len(RECORD_NAME),
             end_at, end_at + len(END) - 1)
    return {"xor 0x01 at %d" % at for at in flips} | {"cut at %d" % (end_at + len(END))}


def main():
    parser = argparse.ArgumentParser()
    for tool in ("kxbuild", "stub", "setup", "driver", "scratch"):
        parser.add_argument("--" + tool, required=True)
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--record", action="store_true")
    parser.add_argument("--limit", type=int, default=DEFAULT_LIMIT)
    args = parser.parse_args()
    full = args.full or os.environ.get("KX_BROKEN_FULL") == "1"
    try:
        name = "broken_downloads" + ("_record" if args.record else "")
        return run_all(Harness(args, name), full, args.limit, args.record)
    except CaseFailure as e:
        print("broken downloads: FAILED\n%s" % e)
        return 1


def run_all(h, full, limit, record):
    good, setup_tree = build_good(h, record)
    payload_start = good.find(START)
    good_packs = dict(read_packs(good))
    kind, expected = predict(good, good_packs, setup_tree)
    # The record is a pack of its own to a plain reader, and not left behind.
    packs = 10 if record else 9
    if kind != RAN or len(good_packs) != packs or (RECORD_NAME in good_packs) != record:
        raise CaseFailure("the reader does not understand the good installer: %s" % kind)
    if record:
        predictor = recorded_predictor(good, good_packs, setup_tree)
    else:
        predictor = lambda data: predict(data, good_packs, setup_tree)
    kinds = list(kind_variants(good, payload_start, record, setup_tar(h, setup_pack(record))))
    every = list(variants(good, payload_start, full))
    total = len(every) + len(kinds)
    chosen = every
    if not full:
        chosen = sample(every, limit, lambda data: predictor(data)[0])
        if record:
            frame = record_frame_labels(good, payload_start)
            chosen += [v for v in every if v[1] in frame and v not in chosen]
            if len({v[1] for v in chosen} & frame) != len(frame):
                raise CaseFailure("the record's frame variants are not all made")
    # Packs that are not what their names say run in every sample.
    chosen += kinds
    installer = h.path("KX6Setup.exe")
    counts, failures = collections.Counter(), []
    crashes = escapes = hangs = 0
    for group, label, data in [("good", "unchanged", good)] + chosen:
        installer.write_bytes(data)
        kind, expected = predictor(data)
        before = snapshot(h)
        result = h.run(installer, answers=["esc"], expect_setup=kind in (RAN, UNSURE))
        hint = x_error_hint(result.output)
        if hint:
            raise CaseFailure("Wine could not open its windows" + hint)
        problems, seen = check_run(h, result, kind, expected, before)
        counts[(group, seen)] += 1
        crashes += any(p.startswith("crash") for p in problems)
        escapes += any(p.startswith("escape") for p in problems)
        hangs += any(p == "hang" for p in problems)
        if problems:
            failures.append("%s, %s: %s" % (group, label, "; ".join(problems)))
    print("installer: " + ("with the integrity record" if record else "the plain pack format"))
    print_table(counts, len(chosen) + 1, total, crashes, hangs, escapes, failures)
    return 1 if failures else 0


def print_table(counts, runs, total, crashes, hangs, escapes, failures):
    print("%-24s %-22s %5s" % ("variant", "outcome", "runs"))
    for (group, seen), n in sorted(counts.items()):
        print("%-24s %-22s %5d" % (group, seen, n))
    by_kind = collections.Counter()
    for (_, seen), n in counts.items():
        by_kind[seen] += n
    print("cases run: %d (of %d variants and the good installer)" % (runs, total))
    print("outcomes: " + ", ".join("%s %d" % kv for kv in sorted(by_kind.items())))
    print("crashes %d, hangs %d, escapes %d, failed checks %d" %
          (crashes, hangs, escapes, len(failures)))
    for f in failures:
        print("FAILED " + f)


if __name__ == "__main__":
    sys.exit(main())
