// What the builder needs to know of a Windows program image: whether it is
// PE32 (the only kind the installer's locator accepts) and where its
// certificate table lies, if it is signed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_io.h"

namespace kx::tools {

struct PeImage {
  bool isPe32 = false;
  std::string problem;             // why it is not PE32, when it is not
  uint32_t certificateOffset = 0;  // 0: not signed
  uint32_t certificateSize = 0;
};

PeImage ReadPeImage(File& file);

}  // namespace kx::tools
