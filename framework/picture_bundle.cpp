/*
 * Checks and indexes a zstd-compressed picture bundle. Decode refuses a frame that hides its size,
 * states more than kPictureBundleLimit or decodes short. It then hands the content to the
 * constructor, which walks it once with Reader: first the header and entries, then each picture's
 * data in entry order, recording offsets. Any malformation raises Error through Refuse. Find and
 * Names only read entries_, and the views Find returns point into content_, so they last as long
 * as the bundle.
 */
#include "framework/picture_bundle.h"

#include <zstd.h>

#include <algorithm>

#include "platform/file_io.h"

namespace kx {

namespace {

constexpr char kMagic[] = {'K', 'X', 'P', 'B'};

[[noreturn]] void Refuse(const std::string& why) { throw Error("picture bundle: " + why); }

// ASCII only; every byte outside a to z passes unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

// Reads the content front to back; every read is checked against its end.
class Reader {
 public:
  explicit Reader(const std::vector<char>& content) : content_(content) {}

  std::string_view Bytes(size_t count) {
    // Written as a subtraction so a huge count cannot wrap at_ + count. at_ never passes the size,
    // so the subtraction cannot wrap either.
    if (count > content_.size() - at_) Refuse("cut short");
    const std::string_view bytes(content_.data() + at_, count);
    at_ += count;
    return bytes;
  }
  uint8_t Byte() { return static_cast<uint8_t>(Bytes(1)[0]); }
  uint32_t Number() {
    const std::string_view b = Bytes(4);
    uint32_t n = 0;
    // Little-endian: bytes 02 01 00 00 build 0x00000102, that is 258.
    for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
    return n;
  }
  size_t at() const { return at_; }

 private:
  const std::vector<char>& content_;
  size_t at_ = 0;
};

}  // namespace

PictureBundle PictureBundle::Decode(const void* data, size_t size) {
  const unsigned long long stated = ZSTD_getFrameContentSize(data, size);
  if (stated == ZSTD_CONTENTSIZE_ERROR) Refuse("not a zstd frame");
  if (stated == ZSTD_CONTENTSIZE_UNKNOWN) Refuse("its frame does not state its size");
  // Checked before the vector is allocated, so a forged size allocates nothing.
  if (stated > kPictureBundleLimit) Refuse("larger than " + std::to_string(kPictureBundleLimit) + " bytes");
  std::vector<char> content(static_cast<size_t>(stated));
  const size_t got = ZSTD_decompress(content.data(), content.size(), data, size);
  if (ZSTD_isError(got)) Refuse(std::string("damaged (") + ZSTD_getErrorName(got) + ")");
  if (got != content.size()) Refuse("shorter than its frame states");
  return PictureBundle(std::move(content));
}

PictureBundle::PictureBundle(std::vector<char> content) : content_(std::move(content)) {
  Reader read(content_);
  if (read.Bytes(sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) Refuse("no KXPB mark");
  const uint32_t count = read.Number();
  if (count == 0) Refuse("no pictures");
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t length = read.Byte();
    if (length == 0) Refuse("a picture without a name");
    const std::string_view name = read.Bytes(length);
    if (std::find(name.begin(), name.end(), '\0') != name.end()) Refuse("a name with a NUL");
    // Compares with every earlier name, so "Logo" after "LOGO" is refused.
    if (std::any_of(entries_.begin(), entries_.end(),
                    [&](const Entry& e) { return SameName(e.name, name); }))
      Refuse("two pictures named " + std::string(name));
    const uint32_t size = read.Number();
    if (size == 0) Refuse(std::string(name) + " is empty");
    entries_.push_back({std::string(name), 0, size});
  }
  // Data follows the entries in their order, so each offset is where the previous picture ended.
  // Bytes refuses a size that runs past the end.
  for (Entry& entry : entries_) {
    entry.offset = read.at();
    read.Bytes(entry.size);
  }
  // The sizes must account for the content exactly; anything left over is refused.
  if (read.at() != content_.size()) Refuse("bytes after the last picture");
}

std::string_view PictureBundle::Find(std::string_view name) const {
  for (const Entry& entry : entries_)
    if (SameName(entry.name, name)) return std::string_view(content_.data() + entry.offset, entry.size);
  return {};
}

std::vector<std::string> PictureBundle::Names() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

}  // namespace kx
