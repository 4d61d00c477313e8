// The version information resource as a tree of blocks that can be read,
// changed and written back.
//
// Each block, little-endian, every part starting on a 4-byte boundary of
// the resource: its length (the block with its children, without the
// padding after it), its value's length (text: in characters, with the
// closing NUL; else in bytes), its type (1 text, 0 bytes), its key (UTF-16,
// NUL-ended), its value, its children.
//   "VS_VERSION_INFO"   value: the fixed part, 52 bytes (signature 0xFEEF04BD
//                       at 0; file version at 8 and 12, product version at
//                       16 and 20, each as two 32-bit halves of 16-bit
//                       numbers, high first)
//     "StringFileInfo"  one table per language ("040904E4"), whose children
//                       are the strings ("ProductName" ...)
//     "VarFileInfo"     "Translation": the language and code page pairs
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx::tools {

struct VersionBlock {
  std::u16string key;
  uint16_t type = 0;          // 1: the value is text
  uint16_t valueLength = 0;   // as stored: characters for text, bytes else
  std::string value;          // the value's bytes
  std::vector<VersionBlock> children;
};

// Nothing when the bytes are not a version resource.
std::optional<VersionBlock> ParseVersionBlock(const std::string& resource);
std::string WriteVersionBlock(const VersionBlock& root);

// The string `key` of the first language's table, as UTF-8; empty when absent.
std::string VersionString(const VersionBlock& root, const std::u16string& key);
// Sets the string `key` to `utf8` in every language's table, adding it
// where it is missing.
void SetVersionString(VersionBlock& root, const std::u16string& key, const std::string& utf8);

// The fixed part's file and product versions, four numbers each.
using VersionNumbers = std::array<uint16_t, 4>;
// False when the root holds no fixed part.
bool SetFixedVersions(VersionBlock& root, const VersionNumbers& version);
std::optional<VersionNumbers> FixedFileVersion(const VersionBlock& root);

}  // namespace kx::tools
