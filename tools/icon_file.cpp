/*
 * Turns an icon file into its pictures, and pictures into the group resource that lists them.
 * ParseIconFile checks the 6-byte header and each 16-byte row, copies each picture's bytes and
 * fills in a missing plane count or bit depth. IconGroup writes one 14-byte row per picture with
 * the id it is stored under, and ReadIconGroup reads ids and sizes back from such a group.
 */
#include "tools/icon_file.h"

#include "tools/le_fields.h"

namespace kx::tools {

namespace {

// A group row is a file row with its 4-byte offset replaced by a 2-byte resource id.
constexpr size_t kFileHeader = 6, kFileRow = 16, kGroupRow = 14;
constexpr uint32_t kBitmapHeaderSize = 40;
const std::string kPngSignature("\x89PNG\r\n\x1A\n", 8);

// What bytes that are no icon file are, in a few words.
std::string NotAnIcon(const std::string& bytes) {
  if (bytes.compare(0, 8, kPngSignature) == 0) return "a PNG picture, not an icon file (.ico)";
  if (bytes.compare(0, 2, "BM") == 0) return "a BMP picture, not an icon file (.ico)";
  if (bytes.size() >= 4 && Le16(bytes, 0) == 0 && Le16(bytes, 2) == 2)
    return "a cursor file (.cur), not an icon file (.ico)";
  return "not an icon file (.ico): it does not start as one";
}

// Bits per pixel where the file's row leaves them out (PNG pictures often do).
uint16_t BitsOf(const std::string& data) {
  // Depth and colour type sit at bytes 24 and 25 of a PNG, and depth times the table's entry for
  // the colour type gives the bits. Depth 8 with colour type 6 gives 8 * 4 = 32; colour types past
  // 6 give 32.
  if (data.compare(0, 8, kPngSignature) == 0 && data.size() > 25) {
    const int depth = static_cast<unsigned char>(data[24]);
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const int colour = static_cast<unsigned char>(data[25]);
    return static_cast<uint16_t>(colour <= 6 ? depth * channels[colour] : 32);
  }
  return data.size() >= 16 ? static_cast<uint16_t>(Le16(data, 14)) : 32;
}

}  // namespace

std::vector<IconPicture> ParseIconFile(const std::string& bytes, std::string& problem) {
  if (bytes.size() < kFileHeader || Le16(bytes, 0) != 0 || Le16(bytes, 2) != 1) {
    problem = NotAnIcon(bytes);
    return {};
  }
  const size_t count = Le16(bytes, 4);
  if (count == 0) problem = "an icon file without pictures";
  // Every row must fit: 3 pictures need 6 + 3 * 16 = 54 bytes. Either problem keeps the loop from
  // running.
  if (bytes.size() < kFileHeader + kFileRow * count) problem = "cut short in its list of pictures";
  std::vector<IconPicture> pictures;
  for (size_t i = 0; problem.empty() && i < count; ++i) {
    const size_t row = kFileHeader + kFileRow * i;
    const uint32_t size = Le32(bytes, row + 8), offset = Le32(bytes, row + 12);
    const std::string n = "picture " + std::to_string(i + 1);
    // Offset is checked first, so bytes.size() - offset cannot wrap; a zero size is refused too.
    if (size == 0 || offset > bytes.size() || size > bytes.size() - offset) {
      problem = n + " lies past the end of the file (cut short?)";
      break;
    }
    IconPicture p;
    p.data = bytes.substr(offset, size);
    if (p.data.compare(0, 8, kPngSignature) != 0 &&
        (p.data.size() < kBitmapHeaderSize || Le32(p.data, 0) != kBitmapHeaderSize)) {
      problem = n + " is neither a PNG picture nor a bitmap";
      break;
    }
    p.width = static_cast<uint8_t>(bytes[row]);
    p.height = static_cast<uint8_t>(bytes[row + 1]);
    p.colors = static_cast<uint8_t>(bytes[row + 2]);
    p.planes = static_cast<uint16_t>(Le16(bytes, row + 4) ? Le16(bytes, row + 4) : 1);
    p.bitCount = static_cast<uint16_t>(Le16(bytes, row + 6) ? Le16(bytes, row + 6) : BitsOf(p.data));
    pictures.push_back(std::move(p));
  }
  // One bad picture discards the earlier ones, so callers get every picture or none.
  if (!problem.empty()) pictures.clear();
  return pictures;
}

// ids must hold one id per picture, matched by position.
std::string IconGroup(const std::vector<IconPicture>& pictures, const std::vector<uint16_t>& ids) {
  std::string group;
  AppendLe16(group, 0);
  AppendLe16(group, 1);
  AppendLe16(group, static_cast<uint32_t>(pictures.size()));
  for (size_t i = 0; i < pictures.size(); ++i) {
    const IconPicture& p = pictures[i];
    group += static_cast<char>(p.width);
    group += static_cast<char>(p.height);
    group += static_cast<char>(p.colors);
    group += '\0';
    AppendLe16(group, p.planes);
    AppendLe16(group, p.bitCount);
    const auto size = static_cast<uint32_t>(p.data.size());
    // Two little-endian halves, low first, make the same bytes as one little-endian 32-bit size.
    AppendLe16(group, size & 0xFFFF);
    AppendLe16(group, size >> 16);
    AppendLe16(group, ids[i]);
  }
  return group;
}

std::vector<IconGroupEntry> ReadIconGroup(const std::string& group) {
  std::vector<IconGroupEntry> entries;
  if (group.size() < kFileHeader) return entries;
  const size_t count = Le16(group, 4);
  // Rows are read only while a whole one fits, so a count beyond the data yields fewer entries.
  for (size_t i = 0; i < count && kFileHeader + kGroupRow * (i + 1) <= group.size(); ++i) {
    const size_t row = kFileHeader + kGroupRow * i;
    const int width = static_cast<unsigned char>(group[row]);
    entries.push_back({static_cast<uint16_t>(Le16(group, row + 12)), width ? width : 256});
  }
  return entries;
}

}  // namespace kx::tools
