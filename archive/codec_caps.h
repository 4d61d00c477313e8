// The largest windows the installer grants zstd and xz streams. The builder
// writes streams with exactly these (or smaller, for smaller inputs), and the
// installer refuses a stream that asks for more, so its memory is bounded by
// the window, never by the payload. Why these sizes: bench/codec_windows.sh.
#pragma once

#include <cstdint>

namespace kx {

// 2^27 = 128 MiB: about 135 MB to decode.
constexpr int kZstdWindowLogCap = 27;
// 64 MiB of LZMA2 dictionary: about 65 MB to decode.
constexpr uint32_t kXzDictionaryCap = 64u << 20;
// The dictionary plus the decoder's own tables (well under 1 MiB).
constexpr uint64_t kXzMemoryLimit = uint64_t{kXzDictionaryCap} + (1u << 20);

}  // namespace kx
