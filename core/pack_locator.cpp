#include <cstring>
#include <string_view>

#include "core/pack_table.h"

namespace kx {

namespace {

bool ReadExact(File& file, void* buffer, int32_t count) {
  return file.Read(buffer, count) == count;
}

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int32_t UnsignedPayloadEnd(File& file) {
  const std::string& end = Markers().end;
  const int32_t length = static_cast<int32_t>(end.size());
  const int64_t at = file.Seek(-length, SeekOrigin::End);
  if (at < 0) return kNotFound;
  std::string tail(end.size(), '\0');
  if (!ReadExact(file, tail.data(), length)) return kNotFound;
  return tail == end ? static_cast<int32_t>(at) : kNotFound;
}

int32_t SignedPayloadEnd(File& file, int32_t certificateOffset) {
  const std::string& end = Markers().end;
  const int32_t window = static_cast<int32_t>(end.size()) + 7;
  const int64_t at = file.Seek(int64_t{certificateOffset} - window, SeekOrigin::Begin);
  if (at < 0) return kNotFound;
  char bytes[32];
  const int32_t n = file.Read(bytes, window);
  if (n <= 0) return kNotFound;
  const size_t i = std::string_view(bytes, static_cast<size_t>(n)).find(end);
  if (i == std::string_view::npos) return kNotFound;
  return static_cast<int32_t>(at + static_cast<int64_t>(i));
}

}  // namespace

int32_t LocatePayloadEnd(File& file) {
  const int64_t size = file.Size();
  if (size < 0 || size > INT32_MAX) return kNotFound;

  unsigned char dos[kDosHeaderSize];
  if (file.Seek(0, SeekOrigin::Begin) != 0 || !ReadExact(file, dos, sizeof dos)) return kNotFound;
  if (U16(dos) != 0x5A4D) return kNotFound;  // "MZ"

  const int32_t peOffset = static_cast<int32_t>(U32(dos + kPeOffsetField));
  unsigned char sig[4];
  if (file.Seek(peOffset, SeekOrigin::Begin) < 0 || !ReadExact(file, sig, 4)) return kNotFound;
  if (U32(sig) != kPeSignature) return kNotFound;

  unsigned char header[kFileHeaderSize];
  if (!ReadExact(file, header, sizeof header)) return kNotFound;
  if (U16(header + kOptionalHeaderSizeField) == 0) return UnsignedPayloadEnd(file);

  unsigned char optional[kOptionalHeaderSize];
  if (!ReadExact(file, optional, sizeof optional)) return kNotFound;
  if (U16(optional) != kPe32Magic) return kNotFound;
  if (U32(optional + kDirectoryCountField) <= kCertificateDirectory) return UnsignedPayloadEnd(file);
  const int32_t certificate = static_cast<int32_t>(U32(optional + kCertificateOffsetField));
  if (certificate <= 0) return UnsignedPayloadEnd(file);
  return SignedPayloadEnd(file, certificate);
}

}  // namespace kx
