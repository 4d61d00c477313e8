// The largest windows the installer grants zstd and xz streams. The builder
// writes streams with exactly these (or smaller, for smaller inputs), and the
// installer refuses a stream that asks for more, so its memory is bounded by
// the window, never by the payload. Why these sizes: bench/codec_windows.sh.
#pragma once

#include <cstdint>

namespace kx {

// 2^25 = 32 MiB: about 37 MB to decode. On Wine's DLLs (550 MB, sorted, as
// the builder writes tars) zstd -19 gave 95.7 MB with it; 2^27 saves under
// 1% more for 100 MB more memory (-12: 2^23 119.6 MB, 2^24 117.8, 2^25 116.5,
// 2^26 116.1, 2^27 115.5; decoding 13, 21, 37, 70, 136 MB).
constexpr int kZstdWindowLogCap = 25;
// The largest frame decoded at once into a buffer of its own, beside other
// frames on other threads. A larger frame, or one whose header does not
// state its size (every pack built before packs were cut into frames), is
// decoded in pieces, in its turn.
constexpr uint64_t kZstdWholeFrameCap = uint64_t{32} << 20;
// 64 MiB of LZMA2 dictionary: about 65 MB to decode. Here the window pays:
// xz -9e gave 84.8 MB against 93.5 MB with xz -6's 8 MiB.
constexpr uint32_t kXzDictionaryCap = 64u << 20;
// The dictionary plus the decoder's own tables (well under 1 MiB).
constexpr uint64_t kXzMemoryLimit = uint64_t{kXzDictionaryCap} + (1u << 20);
// The largest xz block decoded on a thread of its own, beside others: each
// such thread holds the block's dictionary, its compressed bytes and all it
// expands to. A stream whose first block is larger, or does not record its
// sizes (every pack built before packs were cut into blocks), is decoded on
// one thread, in turn, with kXzMemoryLimit.
constexpr uint64_t kXzThreadBlockCap = kXzDictionaryCap;
// What one such thread may hold at the most.
constexpr uint64_t kXzThreadMemory = kXzMemoryLimit + 2 * kXzThreadBlockCap;

}  // namespace kx
