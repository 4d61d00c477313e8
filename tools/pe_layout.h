// Where a PE32 image keeps its parts: the optional header's fields a
// rewrite of the resources changes, the data directories and the section
// table. Read from the image's first bytes (its headers are enough).
//
//   0x3C            the "PE\0\0" signature's offset
//   PE + 4          file header: machine, section count (+2), optional
//                   header size (+16)
//   PE + 24         optional header (PE32): initialized data size (+8),
//                   section alignment (+32), file alignment (+36), image
//                   size (+56), headers size (+60), checksum (+64),
//                   directory count (+92), directories from +96 (8 bytes
//                   each: address when loaded, size)
//   after it        the section table, 40 bytes a section: name, virtual
//                   size (+8), address (+12), raw size (+16), raw offset (+20)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx::tools {

constexpr uint32_t kResourceDirectory = 2;
constexpr uint32_t kRelocationDirectory = 5;

struct PeSection {
  std::string name;
  uint32_t virtualSize = 0, virtualAddress = 0, rawSize = 0, rawOffset = 0;
  size_t headerAt = 0;  // where its row of the section table stands
};

struct PeDirectory {
  uint32_t rva = 0, size = 0;
};

struct PeLayout {
  size_t optionalAt = 0;
  uint32_t sectionAlignment = 0, fileAlignment = 0;
  std::vector<PeDirectory> directories;
  std::vector<PeSection> sections;  // in the table's order

  size_t ChecksumAt() const { return optionalAt + 64; }
  size_t DirectoryAt(uint32_t index) const { return optionalAt + 96 + 8 * size_t{index}; }
  PeDirectory Directory(uint32_t index) const {
    return index < directories.size() ? directories[index] : PeDirectory();
  }
  // The section whose first loaded byte is at `rva`, or nothing.
  const PeSection* SectionAt(uint32_t rva) const;
};

// Of a PE32 image's first bytes; nothing for anything else or a table cut short.
std::optional<PeLayout> ReadPeLayout(const std::string& head);

// The image's checksum as Windows computes it over the whole file: 16-bit
// words summed with their carries folded back, the checksum field left out
// (summed as zero), plus the file's length. Fed in pieces of any size.
class PeChecksumSum {
 public:
  void Add(const char* data, size_t size);
  uint32_t Value() const;

 private:
  uint64_t sum_ = 0;
  uint64_t length_ = 0;
  int odd_ = -1;  // the first byte of a word whose second has not come yet
};

uint32_t PeChecksum(const std::string& image, size_t checksumAt);

}  // namespace kx::tools
