#include "core/pack_record.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "core/codec_packs.h"
#include "platform/utf8.h"

namespace kx {

namespace {

constexpr std::string_view kCrc32 = "crc32";
constexpr std::string_view kCrc32Ends = "crc32-ends";
constexpr std::string_view kHeaderStart = "kx-pack-record ";
constexpr size_t kChecksumDigits = 8;
// Version 1 lengths stay below 2 GiB: ten decimal digits. Later versions
// take lengths up to 2^63 - 1 (19 digits), so that larger installers need no
// new format; what this installer cannot address simply does not match.
constexpr size_t kMaxLengthDigits[] = {0, 10, 19, 19};
constexpr int64_t kMaxLength[] = {0, INT32_MAX, INT64_MAX, INT64_MAX};

uint32_t Crc(uint32_t crc, const char* data, size_t size) {
  // zlib takes a 32-bit count; packs are fed in blocks far below that.
  return static_cast<uint32_t>(
      crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// Takes `field` and the separator after it off the front of `text`.
bool TakeField(std::string_view& text, char separator, std::string_view& field) {
  const size_t at = text.find(separator);
  if (at == std::string_view::npos || at == 0) return false;
  field = text.substr(0, at);
  text.remove_prefix(at + 1);
  return true;
}

bool ParseChecksum(std::string_view digits, uint32_t& value) {
  if (digits.size() != kChecksumDigits) return false;
  value = 0;
  for (char c : digits) {
    const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

// Decimal, no sign, no leading zero, at most the version's largest length.
bool ParseLength(std::string_view digits, int version, int64_t& value) {
  if (digits.empty() || digits.size() > kMaxLengthDigits[version]) return false;
  if (digits.size() > 1 && digits[0] == '0') return false;
  value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    const int d = c - '0';
    if (value > (kMaxLength[version] - d) / 10) return false;
    value = value * 10 + d;
  }
  return true;
}

bool ParseKind(std::string_view word, PackCheckKind& kind) {
  if (word == kCrc32) {
    kind = PackCheckKind::Crc32;
    return true;
  }
  if (word == kCrc32Ends) {
    kind = PackCheckKind::Crc32Ends;
    return true;
  }
  return false;
}

// What no builder writes, whatever the text's form: the ends of a pack that
// carries no checksum of its own, an expanded length for a pack that is not
// expanded, or a delivered length beside the expanded one for a pack that
// extracts no tar.
bool LineIsSound(const RecordedPack& pack, int version) {
  if (pack.kind == PackCheckKind::Crc32Ends && !IsGzipPackName(pack.name)) return false;
  if (version >= 2 && CodecPackKindOf(pack.name) == nullptr && pack.expanded != pack.length)
    return false;
  return version < 3 || HoldsTarPack(pack.name) || pack.delivered == pack.expanded;
}

bool ParseLine(std::string_view line, int version, RecordedPack& pack) {
  std::string_view kind, checksum, length, expanded, delivered;
  if (!TakeField(line, ' ', kind) || !TakeField(line, ' ', checksum) ||
      !TakeField(line, ' ', length) || (version >= 2 && !TakeField(line, ' ', expanded)) ||
      (version >= 3 && !TakeField(line, ' ', delivered)))
    return false;
  // Pack names never hold control bytes (a CR would be trimmed from the name line).
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  pack.name = NameFrom8Bit(line);  // as the scan reads the pack's own name line
  if (pack.name.empty() || !ParseKind(kind, pack.kind) || !ParseChecksum(checksum, pack.checksum) ||
      !ParseLength(length, version, pack.length))
    return false;
  if (version >= 2 && !ParseLength(expanded, version, pack.expanded)) return false;
  if (version >= 3 && !ParseLength(delivered, version, pack.delivered)) return false;
  return LineIsSound(pack, version);
}

// The version the header line names; 0 for anything else.
int ParseHeader(std::string_view& text) {
  for (int version = kPackRecordFirstVersion; version <= kPackRecordVersion; ++version) {
    const std::string header = PackRecordHeader(version);
    if (text.substr(0, header.size()) != header) continue;
    text.remove_prefix(header.size());
    return version;
  }
  return 0;
}

}  // namespace

std::string PackRecordHeader(int version) {
  return std::string(kHeaderStart) + std::to_string(version) + "\n";
}

bool HoldsTarPack(const std::string& name) {
  const CodecPackKind* kind = PackKindOf(name);
  return kind != nullptr && kind->holdsTar;
}

bool IsGzipPackName(const std::string& name) {
  const CodecPackKind* kind = CodecPackKindOf(name);
  return kind != nullptr && std::string_view(kind->codec) == "gzip";
}

std::string HexChecksum(uint32_t checksum) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex(kChecksumDigits, '0');
  for (size_t i = kChecksumDigits; i-- > 0; checksum >>= 4) hex[i] = kDigits[checksum & 0xF];
  return hex;
}

std::string FormatPackRecord(const PackRecord& record) {
  std::string text = PackRecordHeader(record.version);
  for (const RecordedPack& p : record.packs) {
    text += p.kind == PackCheckKind::Crc32 ? kCrc32 : kCrc32Ends;
    text += ' ' + HexChecksum(p.checksum) + ' ' + std::to_string(p.length);
    if (record.version >= 2) text += ' ' + std::to_string(p.expanded);
    if (record.version >= 3) text += ' ' + std::to_string(p.delivered);
    text += ' ' + p.name + '\n';
  }
  text += kPackRecordTrailer;
  return text;
}

bool ParsePackRecord(std::string_view text, PackRecord& record) {
  record.packs.clear();
  record.version = ParseHeader(text);
  if (record.version == 0) return false;
  while (text != kPackRecordTrailer) {
    std::string_view line;
    RecordedPack pack;
    if (!TakeField(text, '\n', line) || !ParseLine(line, record.version, pack)) return false;
    record.packs.push_back(std::move(pack));
  }
  return true;
}

bool EndsLikePackRecord(std::string_view bytes) {
  return bytes.size() >= kPackRecordTrailer.size() &&
         bytes.substr(bytes.size() - kPackRecordTrailer.size()) == kPackRecordTrailer;
}

PackSum::PackSum(PackCheckKind kind, int64_t length)
    : kind_(kind), length_(length), crc_(Crc(0, nullptr, 0)) {}

void PackSum::Add(int64_t offset, const char* data, size_t size) {
  if (kind_ == PackCheckKind::Crc32) {
    crc_ = Crc(crc_, data, size);
    return;
  }
  // The head, then the tail that does not overlap it.
  const int64_t headEnd = std::min(kPackEndsSize, length_);
  const int64_t tailStart = std::max(headEnd, length_ - kPackEndsSize);
  const int64_t end = offset + static_cast<int64_t>(size);
  for (const auto& [from, to] : {std::pair{int64_t{0}, headEnd}, std::pair{tailStart, length_}}) {
    const int64_t b = std::max(from, offset), e = std::min(to, end);
    if (b < e) crc_ = Crc(crc_, data + (b - offset), static_cast<size_t>(e - b));
  }
}

uint32_t SumOf(PackCheckKind kind, std::string_view data) {
  PackSum sum(kind, static_cast<int64_t>(data.size()));
  sum.Add(0, data.data(), data.size());
  return sum.Value();
}

}  // namespace kx
