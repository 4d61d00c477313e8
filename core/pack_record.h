// The integrity record: a text pack that the builder puts first in the
// payload, naming every other pack with its length and a checksum, so that a
// cut, a lost or an extra pack, or a changed byte is found while the packs
// are copied. The layout is drawn in pack_format.h. Pure text and arithmetic:
// no files here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The record pack's name; the builder refuses it for any other pack (case
// ignored). A payload whose first pack has another name carries no record.
constexpr std::string_view kPackRecordName = "kx-pack-record";
constexpr int kPackRecordVersion = 1;
// The record's first and last lines.
constexpr std::string_view kPackRecordHeader = "kx-pack-record 1\n";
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
  std::string name;
};

// gzip packs (".stz", ".sgz") carry their own CRC-32 of the expanded data,
// which the expansion verifies before anything reads it; their head (the
// gzip header, outside that CRC) and tail are summed here.
PackCheckKind CheckKindFor(const std::string& packName);

// The record's text for `packs`, in order.
std::string FormatPackRecord(const std::vector<RecordedPack>& packs);

// Only the exact text FormatPackRecord would write is a record: false for
// anything else (another version, a stray blank, a missing trailer).
bool ParsePackRecord(std::string_view text, std::vector<RecordedPack>& packs);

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
