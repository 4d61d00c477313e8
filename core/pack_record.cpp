#include "core/pack_record.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

#include "platform/utf8.h"

namespace kx {

namespace {

constexpr std::string_view kCrc32 = "crc32";
constexpr std::string_view kCrc32Ends = "crc32-ends";
constexpr size_t kChecksumDigits = 8;
// Lengths stay below 2 GiB: ten decimal digits, no sign, no leading zero.
constexpr size_t kMaxLengthDigits = 10;

bool EndsWithLower(const std::string& name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - suffix.size() + i])) != suffix[i])
      return false;
  return true;
}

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

bool ParseLength(std::string_view digits, int64_t& value) {
  if (digits.empty() || digits.size() > kMaxLengthDigits) return false;
  if (digits.size() > 1 && digits[0] == '0') return false;
  value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= INT32_MAX;
}

bool ParseLine(std::string_view line, RecordedPack& pack) {
  std::string_view kind, checksum, length;
  if (!TakeField(line, ' ', kind) || !TakeField(line, ' ', checksum) ||
      !TakeField(line, ' ', length))
    return false;
  if (kind == kCrc32)
    pack.kind = PackCheckKind::Crc32;
  else if (kind == kCrc32Ends)
    pack.kind = PackCheckKind::Crc32Ends;
  else
    return false;
  // Pack names never hold control bytes (a CR would be trimmed from the name line).
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  pack.name = NameFrom8Bit(line);  // as the scan reads the pack's own name line
  return ParseChecksum(checksum, pack.checksum) && ParseLength(length, pack.length) &&
         !pack.name.empty();
}

}  // namespace

PackCheckKind CheckKindFor(const std::string& packName) {
  return EndsWithLower(packName, ".stz") || EndsWithLower(packName, ".sgz")
             ? PackCheckKind::Crc32Ends
             : PackCheckKind::Crc32;
}

std::string HexChecksum(uint32_t checksum) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex(kChecksumDigits, '0');
  for (size_t i = kChecksumDigits; i-- > 0; checksum >>= 4) hex[i] = kDigits[checksum & 0xF];
  return hex;
}

std::string FormatPackRecord(const std::vector<RecordedPack>& packs) {
  std::string text(kPackRecordHeader);
  for (const RecordedPack& p : packs) {
    text += p.kind == PackCheckKind::Crc32 ? kCrc32 : kCrc32Ends;
    text += ' ' + HexChecksum(p.checksum) + ' ' + std::to_string(p.length) + ' ' + p.name + '\n';
  }
  text += kPackRecordTrailer;
  return text;
}

bool ParsePackRecord(std::string_view text, std::vector<RecordedPack>& packs) {
  packs.clear();
  if (text.substr(0, kPackRecordHeader.size()) != kPackRecordHeader) return false;
  text.remove_prefix(kPackRecordHeader.size());
  while (text != kPackRecordTrailer) {
    std::string_view line;
    RecordedPack pack;
    if (!TakeField(text, '\n', line) || !ParseLine(line, pack)) return false;
    packs.push_back(std::move(pack));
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
