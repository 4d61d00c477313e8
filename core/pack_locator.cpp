#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/pack_table.h"
#include "core/pe_headers.h"

namespace kx {

namespace {

bool ReadExact(File& file, void* buffer, int32_t count) {
  return file.Read(buffer, count) == count;
}

int64_t UnsignedPayloadEnd(File& file) {
  const std::string& end = Markers().end;
  const int32_t length = static_cast<int32_t>(end.size());
  const int64_t at = file.Seek(-length, SeekOrigin::End);
  if (at < 0) return kNotFound;
  std::string tail(end.size(), '\0');
  if (!ReadExact(file, tail.data(), length)) return kNotFound;
  return tail == end ? at : kNotFound;
}

int64_t SignedPayloadEnd(File& file, int64_t certificateOffset) {
  const std::string& end = Markers().end;
  const int32_t window = static_cast<int32_t>(end.size()) + 7;
  const int64_t at = file.Seek(certificateOffset - window, SeekOrigin::Begin);
  if (at < 0) return kNotFound;
  char bytes[32];
  const int32_t n = file.Read(bytes, window);
  if (n <= 0) return kNotFound;
  const size_t i = std::string_view(bytes, static_cast<size_t>(n)).find(end);
  if (i == std::string_view::npos) return kNotFound;
  return at + static_cast<int64_t>(i);
}

}  // namespace

int64_t LocatePayloadEnd(File& file) {
  const int64_t size = file.Size();
  if (size < 0) return kNotFound;
  const TPeHeaders pe = ReadPeHeaders(file);
  if (pe.read == TPeRead::NoOptionalHeader) return UnsignedPayloadEnd(file);
  if (pe.read != TPeRead::Pe32) return kNotFound;
  if (pe.directoryCount <= kCertificateDirectory) return UnsignedPayloadEnd(file);
  // The certificate table's offset is an unsigned 32-bit field. A file under
  // 2 GiB reads it as signed, as it always has: one at 2 GiB or more cannot
  // point into such a file, and the file counts as unsigned.
  const int64_t certificate = size > INT32_MAX
                                  ? static_cast<int64_t>(pe.certificateOffset)
                                  : static_cast<int32_t>(pe.certificateOffset);
  if (certificate <= 0) return UnsignedPayloadEnd(file);
  return SignedPayloadEnd(file, certificate);
}

}  // namespace kx
