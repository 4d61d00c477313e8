/*
 * Writes a release's version texts and icon into a stub's resources, and reads back what an
 * installer's stub was stamped with. StampStub parses the stub's resource tree, then StampVersion
 * rewrites every language of the first version resource. When an icon is given, StampIcon replaces
 * the first icon group's pictures. The tree is then written back into the stub. The list of
 * stamped parts is stored as a ", "-joined text under kStampKey. StampText splits that text and
 * matches each piece against the same part names, so both sides depend on these constants.
 */
#include "tools/release_stamp.h"

#include <algorithm>
#include <vector>

#include "platform/utf8.h"
#include "tools/icon_file.h"
#include "tools/image_resources.h"
#include "tools/stub_version.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace {

// A limit in UTF-16 units, checked by StampTextProblem.
constexpr size_t kMostTextUnits = 256;
// A version block larger than this is refused after it is written.
constexpr size_t kMostVersionBytes = 0xFFFF;  // its length field's reach
// Checked against the file's size before any of it is read.
constexpr uint64_t kMostIconBytes = 16u << 20;

// The parts a stamp sets, as KxStamp lists them.
constexpr char kVersionPart[] = "product version";
constexpr char kNamePart[] = "product name";
constexpr char kCompanyPart[] = "company";
constexpr char kDescriptionPart[] = "description";
constexpr char kIconPart[] = "icon";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Part names in a fixed order: version, name, company, description, icon. Each empty field is left
// out.
std::vector<std::string> Parts(const ReleaseStamp& stamp) {
  std::vector<std::string> parts;
  if (!stamp.productVersion.empty()) parts.push_back(kVersionPart);
  if (!stamp.productName.empty()) parts.push_back(kNamePart);
  if (!stamp.company.empty()) parts.push_back(kCompanyPart);
  if (!stamp.description.empty()) parts.push_back(kDescriptionPart);
  if (!stamp.icon.empty()) parts.push_back(kIconPart);
  return parts;
}

// Puts `last` before the final item and ", " between the others. With " and ", {"16","32","256"}
// gives "16, 32 and 256", two items give "16 and 32", and an empty list gives "".
std::string Joined(const std::vector<std::string>& parts, const std::string& last = ", ") {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? last : ", ") + parts[i];
  return text;
}

void StampBlock(VersionBlock& block, const ReleaseStamp& stamp, const std::string& stubIdentity) {
  // The fixed version numbers and both version strings are set only when the text parses as four
  // numbers.
  if (const auto numbers = ParseVersionNumbers(stamp.productVersion)) {
    SetFixedVersions(block, *numbers);
    SetVersionString(block, u"FileVersion", stamp.productVersion);
    SetVersionString(block, u"ProductVersion", stamp.productVersion);
  }
  if (!stamp.productName.empty()) SetVersionString(block, u"ProductName", stamp.productName);
  if (!stamp.company.empty()) SetVersionString(block, u"CompanyName", stamp.company);
  if (!stamp.description.empty()) SetVersionString(block, u"FileDescription", stamp.description);
  // An identity already in the block is kept, so stamping a stub a second time does not replace
  // the first identity.
  if (VersionString(block, kStubIdentityKey).empty())
    SetVersionString(block, kStubIdentityKey, stubIdentity);
  // Always rewritten: the new list replaces any earlier stamp's list.
  SetVersionString(block, kStampKey, Joined(Parts(stamp)));
}

// Every language of the first version resource.
void StampVersion(ResourceNode& tree, const ReleaseStamp& stamp, const std::string& stubPath) {
  // The first child of the version type is the first name; its children are the languages.
  ResourceNode* type = tree.Child(ResourceKey{false, kVersionType, {}});
  if (!type || type->children.empty() || type->children.front().children.empty())
    Refuse(stubPath, "it holds no version information to stamp");
  // Computed once from the tree before any language block is changed.
  const std::string identity = StubVersionText(VersionOf(tree));
  for (ResourceNode& language : type->children.front().children) {
    std::optional<VersionBlock> block = ParseVersionBlock(language.data);
    // Each language must be a data entry whose block parses; otherwise the stub is refused.
    if (!language.leaf || !block) Refuse(stubPath, "its version information is malformed");
    StampBlock(*block, stamp, identity);
    language.data = WriteVersionBlock(*block);
    // The size check follows the write, because stamped texts can grow the block.
    if (language.data.size() > kMostVersionBytes)
      Refuse(stubPath, "the stamped version information would pass 64 KiB; shorten the texts");
  }
}

// Through the platform layer, by the path's UTF-8: a long or non-ASCII
// path reaches Windows whole, and the file is opened once.
std::vector<IconPicture> ReadIcon(const std::filesystem::path& path) {
  File file = File::OpenRead(path.u8string());
  if (!file.IsOpen()) Refuse(path, "cannot be read: " + LastErrorText());
  const int64_t size = file.Size();
  if (size < 0) Refuse(path, "cannot be read");
  // Refused before reading, so an oversized file is never loaded.
  if (uint64_t(size) > kMostIconBytes) Refuse(path, "an icon file of more than 16 MiB");
  const std::string bytes = ReadBytesAt(file, 0, static_cast<size_t>(size));
  // A short read is refused rather than parsed.
  if (bytes.size() != static_cast<size_t>(size)) Refuse(path, "cannot be read");
  std::string problem;
  const std::vector<IconPicture> pictures = ParseIconFile(bytes, problem);
  // ParseIconFile reports failure through `problem`, not through its result.
  if (!problem.empty()) Refuse(path, problem);
  return pictures;
}

// The lowest icon ids no icon resource holds, one per picture.
std::vector<uint16_t> FreeIconIds(const ResourceNode& icons, size_t count) {
  std::vector<uint16_t> ids;
  // Counts upward from 1 and skips ids in use. With 1, 2 and 4 taken and 3 wanted, it gives 3, 5
  // and 6. It stops at 0xFFFF, so it may return fewer ids than asked.
  for (uint32_t id = 1; ids.size() < count && id <= 0xFFFF; ++id)
    if (!icons.Child(ResourceKey{false, id, {}})) ids.push_back(static_cast<uint16_t>(id));
  return ids;
}

// The first icon group, the one Explorer shows, with new pictures; the
// icons only it listed go.
void StampIcon(ResourceNode& tree, const std::vector<IconPicture>& pictures,
               const std::string& stubPath) {
  ResourceNode* groups = tree.Child(ResourceKey{false, kIconGroupType, {}});
  ResourceNode* icons = tree.Child(ResourceKey{false, kIconType, {}});
  const ResourceNode* first = FirstResource(tree, kIconGroupType);
  if (!groups || !icons || !first) Refuse(stubPath, "it holds no icon to replace");
  ResourceNode* group = nullptr;
  std::vector<uint16_t> kept;  // what the other groups list
  // Finds the group that holds the first leaf in any of its languages, and gathers the icon ids
  // that every other group lists.
  for (ResourceNode& g : groups->children) {
    // Any language of the group: entries need not stand in sorted order.
    const bool isFirst = std::any_of(g.children.begin(), g.children.end(),
                                     [&](const ResourceNode& language) { return &language == first; });
    if (isFirst) group = &g;
    for (const ResourceNode& language : g.children)
      for (const IconGroupEntry& e : ReadIconGroup(language.data))
        if (!isFirst) kept.push_back(e.id);
  }
  auto& old = icons->children;
  const std::vector<IconGroupEntry> listed = ReadIconGroup(first->data);
  // Removes the numbered icons that the first group lists and no other group lists. Icons shared
  // with another group stay.
  old.erase(std::remove_if(old.begin(), old.end(),
                           [&](const ResourceNode& icon) {
                             const auto mine = [&](const IconGroupEntry& e) { return e.id == icon.key.id; };
                             return !icon.key.named &&
                                    std::any_of(listed.begin(), listed.end(), mine) &&
                                    std::find(kept.begin(), kept.end(), icon.key.id) == kept.end();
                           }),
            old.end());
  // Ids are chosen after the removal, so ids freed there can be used again.
  const std::vector<uint16_t> ids = FreeIconIds(*icons, pictures.size());
  if (ids.size() < pictures.size()) Refuse(stubPath, "it has no room for more icons");
  for (size_t i = 0; i < pictures.size(); ++i) {
    ResourceNode icon;
    icon.key = ResourceKey{false, ids[i], {}};
    ResourceNode leaf = *first;  // its language and code page
    leaf.data = pictures[i].data;
    icon.children.push_back(std::move(leaf));
    old.push_back(std::move(icon));
  }
  // Every language of the group gets the same group data, listing the new ids.
  for (ResourceNode& language : group->children) language.data = IconGroup(pictures, ids);
}

std::string IconSizes(const ResourceNode& tree) {
  const ResourceNode* group = FirstResource(tree, kIconGroupType);
  if (!group) return "no icon";
  std::vector<int> sizes;
  // The sizes are sorted ascending. Entries 256, 16 and 32 give "icon of 16, 32 and 256 pixels".
  for (const IconGroupEntry& e : ReadIconGroup(group->data)) sizes.push_back(e.size);
  std::sort(sizes.begin(), sizes.end());
  std::vector<std::string> words;
  for (int s : sizes) words.push_back(std::to_string(s));
  return "icon of " + Joined(words, " and ") + " pixels";
}

}  // namespace

std::optional<VersionNumbers> ParseVersionNumbers(const std::string& text) {
  VersionNumbers numbers{};
  size_t at = 0;
  for (size_t i = 0; i < numbers.size(); ++i) {
    // The last part runs to the end of the text. So "1.2.3.4.5" leaves "4.5" as the fourth part,
    // which fails the digit test.
    const size_t end = i + 1 < numbers.size() ? text.find('.', at) : text.size();
    if (end == std::string::npos) return std::nullopt;
    const std::string part = text.substr(at, end - at);
    // At most five digits keeps stol in range. A value such as 65536 is refused on the next test.
    if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    const long value = std::stol(part);
    if (value > 0xFFFF) return std::nullopt;
    numbers[i] = static_cast<uint16_t>(value);
    at = end + 1;
  }
  return numbers;
}

std::string StampTextProblem(const std::string& text) {
  if (!IsUtf8(text)) return "the text is not UTF-8";
  // Bytes of UTF-8 multi-byte sequences are all 0x80 or above, so only single-byte controls, tab
  // and newline included, match here.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return "the text holds a control character";
  if (Utf16Length(text) > kMostTextUnits)
    return "the text is longer than " + std::to_string(kMostTextUnits) + " characters";
  return "";
}

std::string StampStub(const std::string& stub, const ReleaseStamp& stamp,
                      const std::string& stubPath) {
  // With nothing to stamp, the stub is returned without parsing its resources.
  if (!stamp.Any()) return stub;
  ResourceNode tree = ImageResources(stub, stubPath);
  StampVersion(tree, stamp, stubPath);
  // Every change so far lives only in `tree`, so a refused icon leaves the stub unwritten.
  if (!stamp.icon.empty()) StampIcon(tree, ReadIcon(stamp.icon), stubPath);
  return WithImageResources(stub, tree, stubPath);
}

std::string StampText(File& installer) {
  const std::optional<ResourceNode> tree = ReadImageResources(installer);
  if (!tree) return "none (no resources)";
  const StubVersion v = VersionOf(*tree);
  if (v.stamped.empty()) return "none (the stub's own version information and icon)";
  std::vector<std::string> shown;
  // Splits the stored list at ", ". For "icon", `end` is 4 and `at` becomes 6, which ends the
  // loop. Pieces that match no part name are skipped.
  for (size_t at = 0; at <= v.stamped.size();) {
    const size_t end = std::min(v.stamped.find(", ", at), v.stamped.size());
    const std::string part = v.stamped.substr(at, end - at);
    at = end + 2;
    if (part == kVersionPart) shown.push_back(part + " " + v.productVersion);
    if (part == kNamePart) shown.push_back(part + " " + Quoted(v.productName));
    if (part == kCompanyPart) shown.push_back(part + " " + Quoted(v.companyName));
    if (part == kDescriptionPart) shown.push_back(part + " " + Quoted(v.fileDescription));
    if (part == kIconPart) shown.push_back(IconSizes(*tree));
  }
  return Joined(shown);
}

}  // namespace kx::tools
