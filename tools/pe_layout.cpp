/*
 * Parses a PE32 image's headers from its first bytes into a PeLayout, refusing anything cut short,
 * and computes the image checksum. The sum is fed in pieces through PeChecksumSum.
 */
#include "tools/pe_layout.h"

#include <algorithm>

#include "tools/le_fields.h"

namespace kx::tools {

namespace {

constexpr uint32_t kPe32Magic = 0x10B;
constexpr size_t kSectionRow = 40;
constexpr uint32_t kMostDirectories = 16;

// Written as a subtraction so that `at + count` cannot overflow.
bool Has(const std::string& b, size_t at, size_t count) {
  return at <= b.size() && count <= b.size() - at;
}

}  // namespace

const PeSection* PeLayout::SectionAt(uint32_t rva) const {
  for (const PeSection& s : sections)
    if (s.virtualAddress == rva) return &s;
  return nullptr;
}

std::optional<PeLayout> ReadPeLayout(const std::string& head) {
  if (!Has(head, 0, 64) || head.compare(0, 2, "MZ") != 0) return std::nullopt;
  const size_t pe = Le32(head, 0x3C);
  // The signature, the 20-byte file header and the 96 fixed bytes of the optional header must all
  // be present.
  if (!Has(head, pe, 24 + 96) || head.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
    return std::nullopt;
  PeLayout l;
  l.optionalAt = pe + 24;
  const size_t optionalSize = Le16(head, pe + 20);
  if (Le16(head, l.optionalAt) != kPe32Magic || optionalSize < 96) return std::nullopt;
  l.sectionAlignment = Le32(head, l.optionalAt + 32);
  l.fileAlignment = Le32(head, l.optionalAt + 36);
  // The declared count is capped at 16 directories.
  const uint32_t count = std::min(Le32(head, l.optionalAt + 92), kMostDirectories);
  // The directories must fit in the declared optional header size and lie inside the head.
  if (96 + 8 * size_t{count} > optionalSize || !Has(head, l.DirectoryAt(count), 0)) return std::nullopt;
  for (uint32_t i = 0; i < count; ++i)
    l.directories.push_back({Le32(head, l.DirectoryAt(i)), Le32(head, l.DirectoryAt(i) + 4)});
  const size_t table = l.optionalAt + optionalSize;
  const size_t sections = Le16(head, pe + 6);
  // The whole section table must be present in the head.
  if (!Has(head, table, kSectionRow * sections)) return std::nullopt;
  for (size_t i = 0; i < sections; ++i) {
    const size_t at = table + kSectionRow * i;
    PeSection s;
    // c_str() stops at the first NUL, so an eight-byte field padded with zeros gives the shorter
    // name.
    s.name = head.substr(at, 8).c_str();
    s.virtualSize = Le32(head, at + 8);
    s.virtualAddress = Le32(head, at + 12);
    s.rawSize = Le32(head, at + 16);
    s.rawOffset = Le32(head, at + 20);
    s.headerAt = at;
    l.sections.push_back(s);
  }
  return l;
}

void PeChecksumSum::Add(const char* data, size_t size) {
  length_ += size;
  for (size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    // A byte left without its partner waits in odd_, so words pair up across Add calls.
    if (odd_ < 0) {
      odd_ = byte;
      continue;
    }
    sum_ += static_cast<uint64_t>(odd_) | uint64_t{byte} << 8;
    // Carries are folded back after each word, keeping the sum near 16 bits.
    sum_ = (sum_ & 0xFFFF) + (sum_ >> 16);
    odd_ = -1;
  }
}

uint32_t PeChecksumSum::Value() const {
  // A trailing odd byte counts as a word with a zero high byte.
  uint64_t sum = sum_ + (odd_ < 0 ? 0 : static_cast<uint64_t>(odd_));
  sum = (sum & 0xFFFF) + (sum >> 16);
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + length_);
}

uint32_t PeChecksum(const std::string& image, size_t checksumAt) {
  PeChecksumSum sum;
  sum.Add(image.data(), checksumAt);
  // The checksum field is summed as zeros; `checksumAt + 4` must not exceed the image size.
  sum.Add("\0\0\0\0", 4);
  sum.Add(image.data() + checksumAt + 4, image.size() - checksumAt - 4);
  return sum.Value();
}

}  // namespace kx::tools
