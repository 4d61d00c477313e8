#include "core/codec_packs.h"

#include "archive/unxz.h"
#include "archive/unzstd.h"

namespace kx {

namespace {

constexpr CodecPackKind kKinds[] = {
    // Shares estimated from native decoding rates on real program files
    // (zstd about twice gzip's speed per compressed byte, xz three times
    // slower) against the tar extraction of what they expand to.
    {".szt", "zstd", true, 40, UnzstdOrRaise},
    {".szs", "zstd", false, 100, UnzstdOrRaise},
    {".sxt", "xz", true, 80, UnxzOrRaise},
    {".sxs", "xz", false, 100, UnxzOrRaise},
};

}  // namespace

const CodecPackKind* FindCodecPackKind(const std::string& extension) {
  for (const CodecPackKind& kind : kKinds)
    if (extension == kind.extension) return &kind;
  return nullptr;
}

}  // namespace kx
