// The fields of a Windows program image that the locator goes by, read the
// way it reads them: the "MZ" header, the "PE" signature and file header,
// then 224 bytes of optional header whatever its size field says. The
// builder tool reads its stub through the same code.
#pragma once

#include <cstdint>

#include "platform/file_io.h"

namespace kx {

enum class TPeRead {
  Pe32,               // every field below was read
  NoMz,               // no "MZ" executable header
  NoPeSignature,      // no "PE" signature (or file header) where the MZ header points
  NoOptionalHeader,   // the size field says 0: nothing more was read
  OptionalHeaderCut,  // fewer than 224 bytes follow the file header
  NotPe32,            // the optional header's magic is not PE32's
};

struct TPeHeaders {
  TPeRead read = TPeRead::NoMz;
  uint32_t directoryCount = 0;
  uint32_t certificateOffset = 0;  // data directory 4, meaningful when the count is above 4
  uint32_t certificateSize = 0;
};

TPeHeaders ReadPeHeaders(File& file);

}  // namespace kx
