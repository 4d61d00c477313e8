#include "tools/pe_image.h"

#include "core/pack_format.h"

namespace kx::tools {

namespace {

constexpr int32_t kCertificateSizeField = kCertificateOffsetField + 4;

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool ReadAt(File& file, int64_t offset, unsigned char* out, int32_t count) {
  return file.Seek(offset, SeekOrigin::Begin) == offset && file.Read(out, count) == count;
}

PeImage NotPe32(const std::string& why) {
  PeImage image;
  image.problem = why;
  return image;
}

}  // namespace

PeImage ReadPeImage(File& file) {
  unsigned char dos[kDosHeaderSize];
  if (!ReadAt(file, 0, dos, sizeof dos) || U16(dos) != 0x5A4D)
    return NotPe32("no \"MZ\" executable header");
  const uint32_t peOffset = U32(dos + kPeOffsetField);
  unsigned char pe[4 + kFileHeaderSize];
  if (!ReadAt(file, peOffset, pe, sizeof pe) || U32(pe) != kPeSignature)
    return NotPe32("no \"PE\" signature where the MZ header points");
  const uint16_t optionalSize = U16(pe + 4 + kOptionalHeaderSizeField);
  unsigned char optional[kOptionalHeaderSize];
  // Read as the installer's locator reads it: 224 bytes, whatever the size field says.
  if (optionalSize == 0 || !ReadAt(file, peOffset + sizeof pe, optional, sizeof optional))
    return NotPe32("the optional header is missing or cut short");
  if (U16(optional) != kPe32Magic) return NotPe32("not a 32-bit (PE32) image");

  PeImage image;
  image.isPe32 = true;
  if (U32(optional + kDirectoryCountField) > kCertificateDirectory) {
    image.certificateOffset = U32(optional + kCertificateOffsetField);
    image.certificateSize = U32(optional + kCertificateSizeField);
  }
  return image;
}

}  // namespace kx::tools
