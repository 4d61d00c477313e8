/*
 * Reads a version resource into a tree of blocks and writes it back, padding each part to a 4-byte
 * boundary. ReadBlock walks the bytes recursively, bounding each child by its parent's end, and
 * AppendBlock rebuilds the same layout, filling in each header only after the key, value and
 * children are appended. The string functions go through the root's "StringFileInfo" child:
 * reading looks only at the first language table, while setting writes every table, adding the
 * container and a table when they are absent. The fixed-version functions touch the root's value
 * only when it holds the 52-byte part with its signature.
 */
#include "tools/version_block.h"

#include "platform/utf8.h"
#include "tools/le_fields.h"

namespace kx::tools {

namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BDu;
constexpr size_t kFixedBytes = 52;
constexpr char16_t kStrings[] = u"StringFileInfo";

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) AppendLe16(bytes, c);
  return bytes;
}

// The block at `start`, which must end by `limit`.
std::optional<VersionBlock> ReadBlock(const std::string& r, size_t start, size_t limit) {
  // A header is three 16-bit fields, 6 bytes in all; a length below 6, or one that passes the
  // parent's end, fails the whole parse.
  if (start + 6 > limit) return std::nullopt;
  const size_t length = Le16(r, start);
  if (length < 6 || start + length > limit) return std::nullopt;
  const size_t end = start + length;
  VersionBlock b;
  b.valueLength = static_cast<uint16_t>(Le16(r, start + 2));
  b.type = static_cast<uint16_t>(Le16(r, start + 4));
  size_t at = start + 6;
  // The key ends at its first NUL unit; a block with no NUL before its end is refused just below.
  for (; at + 2 <= end && Le16(r, at) != 0; at += 2) b.key.push_back(static_cast<char16_t>(Le16(r, at)));
  if (at + 2 > end) return std::nullopt;
  // With the key's NUL at offset 20, at + 2 is 22, so the value starts at 24.
  const size_t value = Align4(at + 2);
  // Some writers count a text's length in bytes: never past the block.
  const size_t valueBytes = std::min<size_t>(b.valueLength * (b.type == 1 ? 2u : 1u),
                                             end > value ? end - value : 0);
  // The min keeps substr's start inside the string when the padding pushes the value's start past
  // the block's end.
  b.value = r.substr(std::min(value, end), valueBytes);
  // Children start on the boundary after the value; fewer than 6 bytes left ends the loop, so
  // trailing padding is skipped.
  for (size_t child = Align4(value + valueBytes); child + 6 <= end;) {
    auto c = ReadBlock(r, child, end);
    if (!c) return std::nullopt;
    child = Align4(child + Le16(r, child));
    b.children.push_back(std::move(*c));
  }
  return b;
}

// Appends the block at `out`'s end, which stands on a 4-byte boundary.
void AppendBlock(const VersionBlock& b, std::string& out) {
  // The header is zeros at first, since the length is known only once the key, value and children
  // have been appended.
  const size_t start = out.size();
  out.append(6, '\0');
  out += Utf16Bytes(b.key + u'\0');
  out.resize(Align4(out.size()), '\0');
  out += b.value;
  for (const VersionBlock& child : b.children) {
    out.resize(Align4(out.size()), '\0');
    AppendBlock(child, out);
  }
  PutLe16(out, start, static_cast<uint32_t>(out.size() - start));
  // valueLength is written as stored, not recomputed from the value's bytes.
  PutLe16(out, start + 2, b.valueLength);
  PutLe16(out, start + 4, b.type);
}

VersionBlock* StringTables(VersionBlock& root) {
  for (VersionBlock& b : root.children)
    if (b.key == kStrings) return &b;
  return nullptr;
}

bool HasFixedPart(const VersionBlock& root) {
  return root.value.size() >= kFixedBytes && Le32(root.value, 0) == kFixedSignature;
}

}  // namespace

std::optional<VersionBlock> ParseVersionBlock(const std::string& resource) {
  auto root = ReadBlock(resource, 0, resource.size());
  if (!root || root->key != u"VS_VERSION_INFO") return std::nullopt;
  return root;
}

std::string WriteVersionBlock(const VersionBlock& root) {
  std::string out;
  AppendBlock(root, out);
  return out;
}

std::string VersionString(const VersionBlock& root, const std::u16string& key) {
  // The const_cast only reuses the lookup; nothing is written through the pointer.
  VersionBlock* strings = StringTables(const_cast<VersionBlock&>(root));
  if (!strings || strings->children.empty()) return "";
  for (const VersionBlock& s : strings->children.front().children) {
    if (s.key != key) continue;
    std::u16string text;
    // Stops at the first NUL unit or at the value's end; an odd last byte is dropped.
    for (size_t at = 0; at + 1 < s.value.size() && Le16(s.value, at) != 0; at += 2)
      text.push_back(static_cast<char16_t>(Le16(s.value, at)));
    return Utf16ToUtf8(text);
  }
  return "";
}

void SetVersionString(VersionBlock& root, const std::u16string& key, const std::string& utf8) {
  std::u16string text;
  // Text that is not valid UTF-8 is stored as a single "?".
  if (!Utf8ToUtf16(utf8, text)) text.assign(1, u'?');
  VersionBlock* strings = StringTables(root);
  if (!strings) {
    root.children.insert(root.children.begin(), VersionBlock{kStrings, 1, 0, "", {}});
    strings = &root.children.front();
  }
  if (strings->children.empty()) strings->children.push_back({u"040904B0", 1, 0, "", {}});
  // Counted in characters with the NUL: "abc" gives 4, stored as 8 bytes.
  const uint16_t units = static_cast<uint16_t>(text.size() + 1);  // with the closing NUL
  text.push_back(u'\0');
  const std::string value = Utf16Bytes(text);
  for (VersionBlock& table : strings->children) {
    VersionBlock* found = nullptr;
    for (VersionBlock& s : table.children)
      if (s.key == key) found = &s;
    if (!found) found = &table.children.emplace_back(VersionBlock{key, 1, 0, "", {}});
    found->type = 1;
    found->valueLength = units;
    found->value = value;
  }
}

bool SetFixedVersions(VersionBlock& root, const VersionNumbers& v) {
  if (!HasFixedPart(root)) return false;
  const uint32_t high = uint32_t{v[0]} << 16 | v[1], low = uint32_t{v[2]} << 16 | v[3];
  for (size_t at : {size_t{8}, size_t{16}}) {
    PutLe32(root.value, at, high);
    PutLe32(root.value, at + 4, low);
  }
  return true;
}

std::optional<VersionNumbers> FixedFileVersion(const VersionBlock& root) {
  if (!HasFixedPart(root)) return std::nullopt;
  // Only the file version is read; the product version at 16 and 20 is left aside.
  const uint32_t high = Le32(root.value, 8), low = Le32(root.value, 12);
  return VersionNumbers{static_cast<uint16_t>(high >> 16), static_cast<uint16_t>(high & 0xFFFF),
                        static_cast<uint16_t>(low >> 16), static_cast<uint16_t>(low & 0xFFFF)};
}

}  // namespace kx::tools
