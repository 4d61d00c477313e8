// A program image's resources as a tree that can be changed and written
// back: what a stamp rewrites (the version information and the icon) and
// everything it keeps byte for byte.
//
// The resource section, all little-endian, offsets from the section's start:
//   directory  16 bytes: characteristics, time stamp, major and minor
//              version, count of named entries, count of numbered entries;
//              then 8 bytes an entry, named ones first (each sorted: names
//              as Windows compares them, numbers ascending):
//                name: high bit set: the offset of a name (16-bit length,
//                      then UTF-16 characters); else the number
//                where: high bit set: the offset of a subdirectory; else
//                      of a data entry
//   data entry 16 bytes: the data's address when loaded (not an offset!),
//              its size, its code page, 0
// Three levels: type (16 version, 3 icon, 14 icon group, 24 manifest ...),
// then name, then language, whose entries are the data entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx::tools {

constexpr uint32_t kIconType = 3;
constexpr uint32_t kIconGroupType = 14;
constexpr uint32_t kVersionType = 16;

// A directory entry's name: a number, or a text.
struct ResourceKey {
  bool named = false;
  uint32_t id = 0;
  std::u16string name;

  bool operator==(const ResourceKey& other) const {
    return named == other.named && (named ? name == other.name : id == other.id);
  }
};

struct ResourceNode {
  ResourceKey key;  // the root's is unused
  // A directory: its header's fields and its entries.
  uint32_t characteristics = 0, timeStamp = 0;
  uint16_t majorVersion = 0, minorVersion = 0;
  std::vector<ResourceNode> children;
  // A data entry.
  bool leaf = false;
  std::string data;
  uint32_t codePage = 0;

  ResourceNode* Child(const ResourceKey& key);
  const ResourceNode* Child(const ResourceKey& key) const;
};

// The tree of a resource section whose first byte is loaded at `sectionRva`;
// nothing when it is malformed (an entry outside the section, a loop, data
// outside the section, more than three levels).
std::optional<ResourceNode> ParseResourceTree(const std::string& section, uint32_t sectionRva);

// The section's bytes for the tree, loaded at `sectionRva`: directories,
// data entries, names, then each data aligned to 8 bytes. Entries are
// written in the order Windows searches them (named, then numbered, each
// sorted).
std::string WriteResourceTree(const ResourceNode& root, uint32_t sectionRva);

// The first leaf under type `type`: its first name's first language.
const ResourceNode* FirstResource(const ResourceNode& root, uint32_t type);

}  // namespace kx::tools
