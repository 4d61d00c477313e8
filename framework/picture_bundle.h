// The picture bundle: every bitmap of the program in one compressed resource,
// decoded into memory the first time a picture is asked for (at start, when
// the skin loads its frame bitmaps). Stored one by one and uncompressed, the
// 24-bit pictures were nine tenths of the stub; compressed together they take
// a fiftieth of that, and more artwork (other scales, other languages) adds
// little, because the pictures are much alike.
//
// The resource is RCDATA "KXPICTURES": one zstd frame that states its content
// size and carries a content checksum. Its content, numbers little-endian:
//
//   offset  size  field
//   0       4     "KXPB"
//   4       4     N, the number of pictures (at least 1)
//   8       ...   N entries, one per picture, in the order of their data:
//                   1  L, the length of the name (1 to 255)
//                   L  the name: ASCII, as a resource name is written
//                   4  S, the size of the picture's data (at least 1)
//   ...     ...   the pictures' data back to back: each a packed DIB
//                 (BITMAPINFOHEADER, colour table, pixel rows), the bytes a
//                 BITMAP resource holds
//
// The content ends with the last picture's data. Names are found without
// regard to case, as resource names are, and no two may be equal that way.
// resources/make_bitmaps.py writes the bundle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

inline constexpr char kPictureBundleResource[] = "KXPICTURES";
// The most a bundle may decode to: ample for every scale of the artwork, and
// a stated size beyond it is refused before anything is allocated.
inline constexpr uint64_t kPictureBundleLimit = uint64_t{64} << 20;

class PictureBundle {
 public:
  // Decodes a bundle resource. Raises Error when the bytes are not a whole,
  // undamaged bundle.
  static PictureBundle Decode(const void* data, size_t size);

  // The data of picture `name`, in any case; empty when there is none.
  std::string_view Find(std::string_view name) const;
  // The pictures' names, as the bundle writes them.
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    std::string name;
    size_t offset;
    size_t size;
  };
  explicit PictureBundle(std::vector<char> content);

  std::vector<char> content_;
  std::vector<Entry> entries_;
};

}  // namespace kx
