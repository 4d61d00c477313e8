// What zstd's own decoder makes of an input, held to the installer's rules:
// every frame with its checksum, windows within the cap. The oracle of the
// zstd fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz/codec_oracle.h"

namespace kx::fuzz {

Reference ZstdReference(const uint8_t* data, size_t size);

}  // namespace kx::fuzz
