#include "tools/stub_version.h"

#include <optional>

namespace kx::tools {

// Where the walk goes, all little-endian:
//   image:     "MZ" header, its offset 0x3C -> "PE\0\0", file header (20 bytes:
//              section count at 2, optional-header size at 16), optional header
//              (PE32: directory count at 92, directories from 96, resources the
//              third), then the section table (40 bytes a section: virtual size
//              at 8, virtual address at 12, raw size at 16, raw offset at 20).
//   resources: three levels of directories (16-byte header, named then numbered
//              8-byte entries; high bit of the second word: a subdirectory),
//              type 16 -> first name -> first language -> data entry (address
//              when loaded, size).
//   version:   nodes of (length, value length, type, UTF-16 key, value,
//              children), each part aligned to 4 bytes: "VS_VERSION_INFO" ->
//              "StringFileInfo" -> one table per language -> the strings.
namespace {

constexpr uint32_t kVersionType = 16;
constexpr uint32_t kResourceDirectory = 2;
constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr size_t kMaxSectionBytes = 64u << 20;  // resource sections are far smaller

struct Bytes {
  const std::vector<uint8_t>& data;

  bool Has(size_t offset, size_t count) const {
    return offset <= data.size() && count <= data.size() - offset;
  }
  std::optional<uint32_t> U16(size_t offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    return static_cast<uint32_t>(data[offset] | data[offset + 1] << 8);
  }
  std::optional<uint32_t> U32(size_t offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    return static_cast<uint32_t>(data[offset]) | static_cast<uint32_t>(data[offset + 1]) << 8 |
           static_cast<uint32_t>(data[offset + 2]) << 16 |
           static_cast<uint32_t>(data[offset + 3]) << 24;
  }
};

size_t Align4(size_t offset) { return (offset + 3) & ~static_cast<size_t>(3); }

// The entry of directory `dir` with numeric id `id`, or its first entry when
// `id` is empty; the entry's second word.
std::optional<uint32_t> DirectoryEntry(const Bytes& b, size_t dir, std::optional<uint32_t> id) {
  const auto named = b.U16(dir + 12), numbered = b.U16(dir + 14);
  if (!named || !numbered) return std::nullopt;
  for (uint32_t i = 0; i < *named + *numbered; ++i) {
    const size_t entry = dir + 16 + 8 * static_cast<size_t>(i);
    const auto name = b.U32(entry), target = b.U32(entry + 4);
    if (!name || !target) return std::nullopt;
    if (!id || (i >= *named && *name == *id)) return target;
  }
  return std::nullopt;
}

// Follows subdirectories: type, then name, then language.
std::optional<size_t> VersionDataEntry(const Bytes& b) {
  std::optional<uint32_t> id = kVersionType;
  size_t dir = 0;
  for (int level = 0; level < 3; ++level) {
    const auto target = DirectoryEntry(b, dir, id);
    if (!target) return std::nullopt;
    const bool isDirectory = (*target & kSubdirectoryBit) != 0;
    if (isDirectory != (level < 2)) return std::nullopt;
    dir = *target & ~kSubdirectoryBit;
    id.reset();
  }
  return dir;
}

struct Node {
  size_t start = 0, end = 0;  // the node's bytes
  std::u16string key;
  size_t value = 0, valueBytes = 0, children = 0;
};

std::optional<Node> ReadNode(const Bytes& b, size_t start, size_t limit) {
  const auto length = b.U16(start), valueLength = b.U16(start + 2), type = b.U16(start + 4);
  if (!length || !valueLength || !type || *length < 6 || start + *length > limit) return std::nullopt;
  Node n;
  n.start = start;
  n.end = start + *length;
  size_t at = start + 6;
  for (;; at += 2) {
    const auto c = b.U16(at);
    if (!c || at + 2 > n.end) return std::nullopt;
    if (*c == 0) break;
    n.key.push_back(static_cast<char16_t>(*c));
  }
  n.value = Align4(at + 2);
  n.valueBytes = *valueLength * (*type == 1 ? 2u : 1u);  // type 1: text, counted in characters
  n.children = Align4(n.value + n.valueBytes);
  return n;
}

std::vector<Node> Children(const Bytes& b, const Node& parent) {
  std::vector<Node> out;
  for (size_t at = parent.children; at + 6 <= parent.end;) {
    const auto child = ReadNode(b, at, parent.end);
    if (!child) break;
    out.push_back(*child);
    at = Align4(child->end);
  }
  return out;
}

std::string Narrow(const Bytes& b, const Node& n) {
  std::string text;
  for (size_t at = n.value; at + 2 <= n.value + n.valueBytes && at + 2 <= n.end; at += 2) {
    const uint32_t c = *b.U16(at);
    if (c == 0) break;
    text.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  }
  return text;
}

void Keep(StubVersion& v, const std::u16string& key, std::string text) {
  if (key == u"ProductName") v.productName = std::move(text);
  else if (key == u"ProductVersion") v.productVersion = std::move(text);
  else if (key == u"FileVersion") v.fileVersion = std::move(text);
  else if (key == u"CompanyName") v.companyName = std::move(text);
  else if (key == u"FileDescription") v.fileDescription = std::move(text);
  else if (key == u"InternalName") v.internalName = std::move(text);
}

bool ReadAt(File& file, int64_t offset, void* out, int32_t count) {
  return file.Seek(offset, SeekOrigin::Begin) == offset && file.Read(out, count) == count;
}

struct Section {
  uint32_t virtualAddress = 0, virtualSize = 0, rawSize = 0, rawOffset = 0;
};

std::optional<Section> SectionHolding(File& file, uint32_t rva) {
  std::vector<uint8_t> head(64);
  if (!ReadAt(file, 0, head.data(), 64) || Bytes{head}.U16(0) != 0x5A4Du) return std::nullopt;
  const uint32_t pe = *Bytes{head}.U32(0x3C);
  std::vector<uint8_t> fileHeader(24);
  if (!ReadAt(file, pe, fileHeader.data(), 24) || Bytes{fileHeader}.U32(0) != 0x4550u)
    return std::nullopt;
  const uint32_t sections = *Bytes{fileHeader}.U16(6);
  const uint32_t optionalSize = *Bytes{fileHeader}.U16(20);
  std::vector<uint8_t> table(40);
  for (uint32_t i = 0; i < sections; ++i) {
    if (!ReadAt(file, int64_t{pe} + 24 + optionalSize + 40 * int64_t{i}, table.data(), 40))
      return std::nullopt;
    const Bytes t{table};
    Section s{*t.U32(12), *t.U32(8), *t.U32(16), *t.U32(20)};
    const uint32_t span = s.virtualSize ? s.virtualSize : s.rawSize;
    if (rva >= s.virtualAddress && rva - s.virtualAddress < span) return s;
  }
  return std::nullopt;
}

std::optional<uint32_t> ResourceRva(File& file) {
  std::vector<uint8_t> head(64);
  if (!ReadAt(file, 0, head.data(), 64)) return std::nullopt;
  const uint32_t pe = *Bytes{head}.U32(0x3C);
  std::vector<uint8_t> optional(24 + 96 + 8 * (kResourceDirectory + 1));
  if (!ReadAt(file, pe, optional.data(), static_cast<int32_t>(optional.size())))
    return std::nullopt;
  const Bytes o{optional};
  if (o.U16(24) != 0x10Bu || *o.U32(24 + 92) <= kResourceDirectory) return std::nullopt;  // PE32
  const uint32_t rva = *o.U32(24 + 96 + 8 * kResourceDirectory);
  if (rva == 0) return std::nullopt;
  return rva;
}

}  // namespace

StubVersion ParseVersionResource(const std::vector<uint8_t>& section, uint32_t sectionRva) {
  const Bytes b{section};
  StubVersion v;
  const auto entry = VersionDataEntry(b);
  if (!entry) return v;
  const auto rva = b.U32(*entry), size = b.U32(*entry + 4);
  if (!rva || !size || *rva < sectionRva || !b.Has(*rva - sectionRva, *size)) return v;
  const size_t start = *rva - sectionRva;
  const auto root = ReadNode(b, start, start + *size);
  if (!root || root->key != u"VS_VERSION_INFO") return v;
  for (const Node& info : Children(b, *root)) {
    if (info.key != u"StringFileInfo") continue;
    const std::vector<Node> tables = Children(b, info);
    if (tables.empty()) continue;
    for (const Node& s : Children(b, tables.front())) Keep(v, s.key, Narrow(b, s));
    v.found = true;
    break;
  }
  return v;
}

StubVersion ReadStubVersion(File& file) {
  const auto rva = ResourceRva(file);
  if (!rva) return {};
  const auto section = SectionHolding(file, *rva);
  if (!section || section->rawSize == 0 || section->rawSize > kMaxSectionBytes) return {};
  std::vector<uint8_t> bytes(section->rawSize);
  if (!ReadAt(file, section->rawOffset, bytes.data(), static_cast<int32_t>(bytes.size())))
    return {};
  // The directory starts where the resource directory entry points.
  const uint32_t skip = *rva - section->virtualAddress;
  if (skip >= bytes.size()) return {};
  bytes.erase(bytes.begin(), bytes.begin() + skip);
  return ParseVersionResource(bytes, *rva);
}

std::string StubVersionText(const StubVersion& version) {
  if (!version.found) return "no version information";
  std::string text = version.productName.empty() ? "(no product name)" : version.productName;
  text += " " + (version.productVersion.empty() ? "(no version)" : version.productVersion);
  if (!version.companyName.empty()) text += " (" + version.companyName + ")";
  return text;
}

}  // namespace kx::tools
