/*
 * Reads a program image's headers in a fixed order: the DOS header, then the PE signature and file
 * header at the offset it gives, then a fixed-size optional header. `read` is set to the failing
 * step's status before each step, so an early return says how far reading got. The certificate
 * fields are filled only when every step succeeds.
 */
#include "core/pe_headers.h"

#include "core/pack_format.h"

namespace kx {

namespace {

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool ReadAt(File& file, int64_t offset, unsigned char* out, int32_t count) {
  // A seek that lands elsewhere and a short read both count as failure.
  return file.Seek(offset, SeekOrigin::Begin) == offset && file.Read(out, count) == count;
}

}  // namespace

TPeHeaders ReadPeHeaders(File& file) {
  TPeHeaders h;
  unsigned char dos[kDosHeaderSize];
  if (!ReadAt(file, 0, dos, sizeof dos) || U16(dos) != 0x5A4D) return h;  // "MZ"
  const uint32_t peOffset = U32(dos + kPeOffsetField);
  unsigned char pe[4 + kFileHeaderSize];
  h.read = TPeRead::NoPeSignature;
  if (!ReadAt(file, peOffset, pe, sizeof pe) || U32(pe) != kPeSignature) return h;
  h.read = TPeRead::NoOptionalHeader;
  // Any nonzero size is accepted; the read below takes kOptionalHeaderSize bytes whatever it says.
  if (U16(pe + 4 + kOptionalHeaderSizeField) == 0) return h;
  unsigned char optional[kOptionalHeaderSize];
  h.read = TPeRead::OptionalHeaderCut;
  // No seek: the read continues where the file header's read ended.
  if (file.Read(optional, sizeof optional) != sizeof optional) return h;
  h.read = TPeRead::NotPe32;
  if (U16(optional) != kPe32Magic) return h;
  h.read = TPeRead::Pe32;
  h.directoryCount = U32(optional + kDirectoryCountField);
  h.certificateOffset = U32(optional + kCertificateOffsetField);
  h.certificateSize = U32(optional + kCertificateOffsetField + 4);
  return h;
}

}  // namespace kx
