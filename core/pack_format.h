// The installer file, byte by byte.
//
//   +--------------------------+  offset 0
//   | program image (PE32)     |  "MZ" ... "PE\0\0", optional header magic 0x10B
//   +--------------------------+
//   | pack 1                   |  "PCK_START"  9 bytes  start marker
//   |                          |  separator    1 byte   never examined (0x40 as shipped)
//   |                          |  name LF      n bytes  name = bytes before the first LF,
//   |                          |                        trimmed of bytes <= 0x20
//   |                          |  data         d bytes  verbatim; never holds "PCK_START"
//   |                          |  "PCK_END"    7 bytes  optional between packs
//   | pack 2 ... pack k        |  (at most kMaxPacks)
//   | "PCK_END"                |  final end marker: the payload end
//   +--------------------------+
//   | 0-7 filler bytes         |  signed files only, then the certificate table
//   | certificate table        |  (data directory entry 4 of the optional header)
//   +--------------------------+  end of file
//
// Unsigned: the file's last 7 bytes are the final end marker.
// Signed: the final end marker lies in the 14 bytes before the certificate table.
//
// The DataEnd convention: DataEnd is one past the offset of the first byte after
// the data, so a pack holds DataEnd - DataStart - 1 bytes. For the last pack
// DataEnd = payload end + 1.
//
// Pack kinds, by the name's extension (lower case; B = the name less its
// last 4 characters). Expanded packs are removed once expanded:
//
//   ".stz"  gzip around a tar     -> B.tar -> its entries
//   ".sgz"  gzip around one file  -> B
//   ".str"  a tar                 -> its entries
//   ".szt"  zstd around a tar     -> B.tar -> its entries
//   ".szs"  zstd around one file  -> B
//   ".sxt"  xz around a tar       -> B.tar -> its entries
//   ".sxs"  xz around one file    -> B
//   other   stays as it is
//
// zstd: one or more frames, each with its content checksum, windows of at
// most 2^25 bytes. xz: one or more streams, each with an integrity check,
// needing at most 65 MiB to decode (a 64 MiB dictionary). Anything else is a
// damaged archive (archive/codec_caps.h). The builder cuts zstd packs into
// frames that state their content size, and xz packs into blocks that record
// their sizes, so the installer decodes them side by side; a pack of one
// frame or one block decodes too, on one thread.
//
// Offsets are 32-bit signed; -1 means "not found". Files of 2 GiB or more are
// not installers.
//
// The integrity record (core/pack_record.h), written by the builder unless
// told not to: one more pack, standing first, that any reader of the packs
// above takes for an ordinary pack. The builder writes version 3; the
// installer reads versions 1, 2 and 3.
//
//   +--------------------------+
//   | "PCK_START" 0x40         |  start marker and separator, as for any pack
//   | "kx-pack-record" LF      |  the reserved name (no other pack may take it)
//   | "kx-pack-record 3" LF    |  the record's first line: its format version
//   | KIND SP SUM SP LEN SP    |  one line per other pack, in payload order:
//   |   EXP SP DLV SP NAME LF  |    KIND "crc32": SUM covers every byte;
//   |                          |    KIND "crc32-ends": SUM covers the first
//   |                          |      64 and last 64 bytes, the gzip stream's
//   |                          |      own CRC-32 the rest; only for a gzip
//   |                          |      pack (".stz", ".sgz") that is exactly
//   |                          |      one gzip member, whose header lies in
//   |                          |      its first 64 bytes and which ends at the
//   |                          |      pack's last byte (the builder decides);
//   |                          |      "crc32" for every other pack;
//   |                          |    SUM  CRC-32 (zlib's, as gzip's), 8 lower-case
//   |                          |         hex digits;
//   |                          |    LEN  the pack's length;
//   |                          |    EXP  the length of what the pack's expansion
//   |                          |         gives: the decoded stream of a ".stz",
//   |                          |         ".sgz", ".szt", ".szs", ".sxt" or
//   |                          |         ".sxs" pack; LEN for every other pack;
//   |                          |    DLV  the bytes of the files the pack leaves
//   |                          |         in the work directory: for a tar pack
//   |                          |         (".str", ".stz", ".szt", ".sxt") the
//   |                          |         data of its entries, each hard-link
//   |                          |         copy counted again (a link costs the
//   |                          |         tar a header, the disk a whole file);
//   |                          |         EXP for every other pack;
//   |                          |    LEN, EXP, DLV  decimal, no leading zero, at most
//   |                          |         2^63 - 1 (the installer refuses what
//   |                          |         its 32-bit offsets cannot reach);
//   |                          |    NAME the pack name as trimmed from its name line
//   | "end kx-pack-record" LF  |  the last line
//   | "PCK_END"                |  end marker
//   +--------------------------+
//   | pack 1 ... pack k        |  the release engineer's packs, unchanged
//
// Version 2 ("kx-pack-record 2" LF) has no DLV field. Version 1 has neither
// DLV nor EXP, its LEN stays below 2^31, and it says "crc32-ends" for every
// gzip pack.
//
// ASCII, single blanks, LF line ends, nothing else: any other text is a
// damaged record, and so is "crc32-ends" for a pack that is not gzip, an
// EXP other than LEN for a pack that is not expanded, or a DLV other than
// EXP for a pack that holds no tar. The record takes one
// of the kMaxPacks places. The packs are held to it while they are copied:
// a pack missing, extra, renamed, resized or changed, or the record's own
// frame damaged (its text ending the first pack's data or standing before
// the first start marker), makes the payload damaged. With a record, every
// compressed pack must be whole (gzip input is not copied through, and no
// bytes may follow its last member), and from version 2 its expansion must
// give exactly EXP bytes: one more stops it at once. From version 3 a tar
// pack's extraction must write exactly DLV bytes of files, and the room
// the run needs counts them; one more stops it at once. Without DLV each
// hard-link copy is held to the room left on the disk before it is written. A payload whose first
// pack has another name has no record and is read as above.
#pragma once

#include <cstdint>
#include <string>

namespace kx {

constexpr int kMaxPacks = 50;
constexpr int32_t kNotFound = -1;
constexpr uint8_t kPackSeparator = 0x40;
// The scan reads this many bytes a window; windows overlap by the start
// marker's length less one, so a marker across a boundary is seen whole.
constexpr int32_t kScanWindow = 4096;
constexpr int32_t kCopyBlock = 4096;

// PE offsets used by the locator.
constexpr int32_t kDosHeaderSize = 64;
constexpr int32_t kPeOffsetField = 0x3C;
constexpr uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr int32_t kFileHeaderSize = 20;
constexpr int32_t kOptionalHeaderSizeField = 16;  // within the file header
constexpr int32_t kOptionalHeaderSize = 224;      // PE32 with 16 data directories
constexpr uint16_t kPe32Magic = 0x10B;
constexpr int32_t kDirectoryCountField = 92;     // within the optional header
constexpr int32_t kCertificateOffsetField = 128; // data directory entry 4, file offset
constexpr int32_t kCertificateDirectory = 4;

// The marker texts. The joined start marker must never stand in the program
// image (the scan runs over the image too), so it is assembled at run time
// from separately stored pieces.
struct PackMarkers {
  std::string start;  // "PCK_START"
  std::string end;    // "PCK_END"
};
const PackMarkers& Markers();

}  // namespace kx
