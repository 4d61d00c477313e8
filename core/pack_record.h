// The integrity record: a text pack that the builder puts first in the
// payload, naming every other pack with its length, a checksum, (from
// format version 2) the length its expansion gives and (from version 3) the
// bytes of files it delivers, so that a cut, a lost or an extra pack, a
// changed byte, or an expansion that runs past what was built is found, and
// the room a tar's hard links take is known before the run. The layout is drawn in pack_format.h. Pure text and
// arithmetic: no files here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/expansion_bounds.h"

namespace kx {

// The record pack's name; the builder refuses it for any other pack (case
// ignored). A payload whose first pack has another name carries no record.
constexpr std::string_view kPackRecordName = "kx-pack-record";
// The version the builder writes; the installer reads this one and the
// earlier ones.
constexpr int kPackRecordVersion = 3;
constexpr int kPackRecordFirstVersion = 1;
// The record's last line; its first is "kx-pack-record " and its version.
constexpr std::string_view kPackRecordTrailer = "end kx-pack-record\n";
// A longer record pack is damaged: 50 packs with the longest names fit well.
constexpr int32_t kMaxPackRecordSize = 64 * 1024;
// How many bytes at each end of a pack "crc32-ends" covers.
constexpr int64_t kPackEndsSize = 64;

enum class PackCheckKind {
  Crc32,      // "crc32": CRC-32 of every byte
  Crc32Ends,  // "crc32-ends": CRC-32 of the first and last kPackEndsSize bytes
};

struct RecordedPack {
  PackCheckKind kind = PackCheckKind::Crc32;
  uint32_t checksum = 0;
  int64_t length = 0;
  // What the pack's expansion gives (a codec pack's decoded stream), its
  // length for every other pack; kUnknownLength in a version 1 record.
  int64_t expanded = kUnknownLength;
  std::string name;
  // The bytes of the files the pack leaves in the work directory: for a tar
  // (".str" or a compressed tar) its files' data, each hard-link copy
  // counted again; `expanded` for every other pack; kUnknownLength before
  // version 3.
  int64_t delivered = kUnknownLength;
};

struct PackRecord {
  int version = kPackRecordVersion;
  std::vector<RecordedPack> packs;
};

// The record's first line for `version`.
std::string PackRecordHeader(int version);

// Whether pack `name` holds a tar whose entries its expansion extracts:
// ".str", ".stz", ".szt", ".sxt".
bool HoldsTarPack(const std::string& name);

// Whether pack `name` is a gzip pack (".stz", ".sgz"): the only kind whose
// record line may say "crc32-ends", because only gzip carries its own
// CRC-32 of what it expands to.
bool IsGzipPackName(const std::string& name);

// The record's text, in the record's version.
std::string FormatPackRecord(const PackRecord& record);

// Only the exact text FormatPackRecord would write is a record: false for
// anything else (an unknown version, a stray blank, a missing trailer), and
// for lines no builder writes: "crc32-ends" for a pack that is not gzip,
// (from version 2) an expanded length other than the length for a pack that
// is not expanded by a codec, or (version 3) a delivered length other than
// the expanded one for a pack that holds no tar.
bool ParsePackRecord(std::string_view text, PackRecord& record);

// A record whose own frame was damaged leaves its text where a reader of the
// format does not take it for the record: this tells whether `bytes` end
// like the record's text does.
bool EndsLikePackRecord(std::string_view bytes);

// The running checksum of one pack of a known length, fed in order.
class PackSum {
 public:
  PackSum(PackCheckKind kind, int64_t length);
  // `offset`: where `data` stands within the pack.
  void Add(int64_t offset, const char* data, size_t size);
  uint32_t Value() const { return crc_; }

 private:
  PackCheckKind kind_;
  int64_t length_;
  uint32_t crc_;
};

// The checksum of a whole pack held in memory.
uint32_t SumOf(PackCheckKind kind, std::string_view data);

std::string HexChecksum(uint32_t checksum);

}  // namespace kx
