/*
 * Reads a stub's version strings from its program image. ReadImageResources parses the PE headers
 * from the first page, finds the section holding the resource directory, reads that section's raw
 * bytes from the directory onward, and parses them as a resource tree. VersionOf takes the first
 * version resource from that tree and picks out named strings. ReadStubVersion chains the two, and
 * StubVersionText turns the result into one line. Any failure along the way gives nullopt or a
 * StubVersion with found false; nothing is raised.
 */
#include "tools/stub_version.h"

#include "tools/pe_layout.h"
#include "tools/tool_support.h"
#include "tools/version_block.h"

namespace kx::tools {

namespace {

constexpr size_t kHeadBytes = 4096;              // the headers fit a page
constexpr uint32_t kMaxSectionBytes = 64u << 20;  // resource sections are far smaller

}  // namespace

std::optional<ResourceNode> ReadImageResources(File& file) {
  const std::optional<PeLayout> layout = ReadPeLayout(ReadBytesAt(file, 0, kHeadBytes));
  if (!layout) return std::nullopt;
  const PeDirectory dir = layout->Directory(kResourceDirectory);
  if (dir.rva == 0) return std::nullopt;
  for (const PeSection& s : layout->sections) {
    // Taking the larger of the two sizes lets a directory match even in a section whose raw size
    // exceeds its virtual size.
    const uint32_t span = std::max(s.virtualSize, s.rawSize);
    // The lower-bound test short-circuits first, so the unsigned subtraction never wraps.
    if (dir.rva < s.virtualAddress || dir.rva - s.virtualAddress >= span) continue;
    const uint32_t skip = dir.rva - s.virtualAddress;
    // The directory must start inside the raw bytes, and the cap bounds how much is read.
    if (s.rawSize <= skip || s.rawSize > kMaxSectionBytes) return std::nullopt;
    // Example: a section at VA 0x3000 with raw offset 0x1400 and raw size 0x800, and the directory
    // at RVA 0x3100, gives skip 0x100 and reads 0x700 bytes at 0x1500.
    const std::string bytes = ReadBytesAt(file, int64_t{s.rawOffset} + skip, s.rawSize - skip);
    if (bytes.size() != s.rawSize - skip) return std::nullopt;
    return ParseResourceTree(bytes, dir.rva);
  }
  // No section contains the directory's RVA.
  return std::nullopt;
}

StubVersion VersionOf(const ResourceNode& resources) {
  StubVersion v;
  const ResourceNode* leaf = FirstResource(resources, kVersionType);
  const std::optional<VersionBlock> block = leaf ? ParseVersionBlock(leaf->data) : std::nullopt;
  if (!block) return v;
  const auto text = [&](const std::u16string& key) { return VersionString(*block, key); };
  v.productName = text(u"ProductName");
  v.productVersion = text(u"ProductVersion");
  v.fileVersion = text(u"FileVersion");
  v.companyName = text(u"CompanyName");
  v.fileDescription = text(u"FileDescription");
  v.internalName = text(u"InternalName");
  v.stubIdentity = text(kStubIdentityKey);
  v.stamped = text(kStampKey);
  // found is set only when StringFileInfo has children, so a version block with no string tables
  // reads as no version information.
  for (const VersionBlock& b : block->children)
    if (b.key == u"StringFileInfo" && !b.children.empty()) v.found = true;
  return v;
}

StubVersion ReadStubVersion(File& file) {
  const std::optional<ResourceNode> resources = ReadImageResources(file);
  return resources ? VersionOf(*resources) : StubVersion();
}

std::string StubVersionText(const StubVersion& version) {
  if (!version.found) return "no version information";
  // A stamped stub's stored identity replaces the composed text.
  if (!version.stubIdentity.empty()) return version.stubIdentity;
  // For example, product "X" with no version and no company gives "X (no version)".
  std::string text = version.productName.empty() ? "(no product name)" : version.productName;
  text += " " + (version.productVersion.empty() ? "(no version)" : version.productVersion);
  if (!version.companyName.empty()) text += " (" + version.companyName + ")";
  return text;
}

}  // namespace kx::tools
