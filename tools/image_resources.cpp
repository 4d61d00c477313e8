/*
 * Checks that a PE32 image's resource section can be rewritten in place, and does the rewrite.
 * ResourcePlace reads the layout and calls Refuse for any of these: resources that are not a
 * section of their own, a section other than the relocations after them, a data directory pointing
 * into what moves, a signature, or bytes after the last section. ImageResources parses the section
 * into a tree. WithImageResources lays the new tree where the old one was, moves the relocations
 * behind it and updates the header fields that depend on them.
 */
#include "tools/image_resources.h"

#include <algorithm>

#include "platform/file_io.h"
#include "tools/le_fields.h"
#include "tools/pe_layout.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace {

constexpr uint32_t kCertificateDirectory = 4;

// Offsets of the optional header's fields a rewrite changes.
constexpr size_t kInitializedDataAt = 8, kImageSizeAt = 56;

// Rounds n up to a multiple of to: Align(0x1234, 0x200) is 0x1400.
uint32_t Align(uint32_t n, uint32_t to) { return (n + to - 1) / to * to; }

bool PowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

bool Within(uint32_t rva, const PeSection& s) {
  // Either size may be the larger, so an rva counts as inside up to the larger of the two.
  return rva >= s.virtualAddress && rva - s.virtualAddress < std::max(s.virtualSize, s.rawSize);
}

// The resource section and the relocation section after it (if any), with
// everything that would keep them from moving refused.
struct ResourcePlace {
  PeLayout layout;
  PeSection resources;
  bool hasRelocations = false;
  PeSection relocations;

  ResourcePlace(const std::string& image, const std::string& path) {
    const std::optional<PeLayout> read = ReadPeLayout(image);
    if (!read) Refuse(path, "not a PE32 image: its resources cannot be rewritten");
    layout = *read;
    if (!PowerOfTwo(layout.sectionAlignment) || !PowerOfTwo(layout.fileAlignment))
      Refuse(path, "its header gives no sound section alignment");
    // SectionAt must find a section for the resource directory's rva; a zero rva means the image
    // has no resources at all.
    const PeSection* r = layout.SectionAt(layout.Directory(kResourceDirectory).rva);
    if (!r || layout.Directory(kResourceDirectory).rva == 0)
      Refuse(path, "its resources do not begin a section of their own, so they cannot be rewritten");
    resources = *r;
    for (const PeSection& s : layout.sections) CheckSection(s, path);
    CheckDirectories(path);
    CheckTail(image, path);
  }

  void CheckSection(const PeSection& s, const std::string& path) {
    if (s.headerAt == resources.headerAt) return;
    const bool after = s.virtualAddress > resources.virtualAddress;
    const bool isRelocations = s.virtualAddress == layout.Directory(kRelocationDirectory).rva &&
                               layout.Directory(kRelocationDirectory).rva != 0;
    if (!after) {
      // A section before the resources in address must also end before them in the file, or the
      // rewritten bytes would cover it.
      if (s.rawSize && s.rawOffset + s.rawSize > resources.rawOffset)
        Refuse(path, "section " + s.name + " lies after its resources in the file");
      return;
    }
    // A later section is accepted only once, only when the relocation directory points at its
    // start, and only when its bytes lie after the resources' in the file.
    if (!isRelocations || hasRelocations || s.rawOffset < resources.rawOffset + resources.rawSize)
      Refuse(path, "section " + s.name + " follows its resources; only the relocations may");
    hasRelocations = true;
    relocations = s;
  }

  // Only the resource and relocation directories may point into what moves.
  void CheckDirectories(const std::string& path) const {
    // Directory 4 is the certificate table; any signature refuses the image.
    if (layout.Directory(kCertificateDirectory).rva != 0) Refuse(path, "it is signed");
    for (uint32_t i = 0; i < layout.directories.size(); ++i) {
      const uint32_t rva = layout.directories[i].rva;
      if (i == kResourceDirectory || i == kRelocationDirectory || rva == 0) continue;
      if (Within(rva, resources) || (hasRelocations && Within(rva, relocations)))
        Refuse(path, "its data directory " + std::to_string(i) + " points into its resources");
    }
  }

  // The rewrite keeps nothing past the last moving section, so the image must end exactly there.
  // 64-bit arithmetic keeps offset plus size from wrapping.
  void CheckTail(const std::string& image, const std::string& path) const {
    const PeSection& last = hasRelocations ? relocations : resources;
    const uint64_t end = uint64_t{last.rawOffset} + last.rawSize;
    if (end > image.size()) Refuse(path, "it is cut short inside its last section");
    if (end < image.size())
      Refuse(path, std::to_string(image.size() - end) + " bytes follow its last section");
  }
};

void PutSection(std::string& image, const PeSection& s) {
  PutLe32(image, s.headerAt + 8, s.virtualSize);
  PutLe32(image, s.headerAt + 12, s.virtualAddress);
  PutLe32(image, s.headerAt + 16, s.rawSize);
  PutLe32(image, s.headerAt + 20, s.rawOffset);
}

}  // namespace

ResourceNode ImageResources(const std::string& image, const std::string& path) {
  const ResourcePlace place(image, path);
  const PeSection& s = place.resources;
  std::optional<ResourceNode> tree =
      ParseResourceTree(image.substr(s.rawOffset, s.rawSize), s.virtualAddress);
  if (!tree) Refuse(path, "its resources are malformed");
  return *tree;
}

std::string WithImageResources(const std::string& image, const ResourceNode& resources,
                               const std::string& path) {
  const ResourcePlace place(image, path);
  const PeLayout& l = place.layout;
  PeSection section = place.resources;
  const std::string bytes = WriteResourceTree(resources, section.virtualAddress);
  const uint32_t oldRaw = section.rawSize;
  section.virtualSize = static_cast<uint32_t>(bytes.size());
  section.rawSize = Align(section.virtualSize, l.fileAlignment);
  // Everything before the section is kept as it was; the new tree is zero-padded to the file
  // alignment.
  std::string out = image.substr(0, section.rawOffset) + bytes;
  out.resize(size_t{section.rawOffset} + section.rawSize, '\0');
  PutSection(out, section);
  PeSection last = section;
  if (place.hasRelocations) {
    PeSection moved = place.relocations;
    moved.rawOffset = section.rawOffset + section.rawSize;
    // The relocations follow at the next section-aligned address. Resources at 0x5000 that grow to
    // 0x1234 bytes, with 0x1000 alignment, put them at 0x5000 + 0x2000 = 0x7000.
    moved.virtualAddress = section.virtualAddress + Align(section.virtualSize, l.sectionAlignment);
    out += image.substr(place.relocations.rawOffset, place.relocations.rawSize);
    PutSection(out, moved);
    const PeDirectory relocations = l.Directory(kRelocationDirectory);
    // The directory keeps its distance from the start of the moved section.
    PutLe32(out, l.DirectoryAt(kRelocationDirectory),
            moved.virtualAddress + (relocations.rva - place.relocations.virtualAddress));
    last = moved;
  }
  PutLe32(out, l.DirectoryAt(kResourceDirectory) + 4, section.virtualSize);
  // The image size ends at the last section, rounded up. The max with 1 makes an empty section
  // still take one alignment unit.
  PutLe32(out, l.optionalAt + kImageSizeAt,
          last.virtualAddress + Align(std::max(last.virtualSize, 1u), l.sectionAlignment));
  // Adjusted by the change in the resource section's raw size, up or down.
  PutLe32(out, l.optionalAt + kInitializedDataAt,
          Le32(out, l.optionalAt + kInitializedDataAt) + section.rawSize - oldRaw);
  // The checksum is computed last, so it covers every change above; its own field's offset is
  // passed in.
  PutLe32(out, l.ChecksumAt(), PeChecksum(out, l.ChecksumAt()));
  return out;
}

}  // namespace kx::tools
