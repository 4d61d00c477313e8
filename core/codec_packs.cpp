#include "core/codec_packs.h"

#include "archive/gunzip.h"
#include "archive/unxz.h"
#include "archive/unzstd.h"

namespace kx {

namespace {

constexpr CodecPackKind kKinds[] = {
    // gzip's share was measured under Wine on real program files; zstd's and
    // xz's are estimated from native decoding rates (zstd about twice gzip's
    // speed per compressed byte, xz three times slower) against the tar
    // extraction of what they expand to.
    {".stz", true, 65, GunzipOrRaise},
    {".sgz", false, 100, GunzipOrRaise},
    {".szt", true, 40, UnzstdOrRaise},
    {".szs", false, 100, UnzstdOrRaise},
    {".sxt", true, 80, UnxzOrRaise},
    {".sxs", false, 100, UnxzOrRaise},
};

}  // namespace

const CodecPackKind* FindCodecPackKind(const std::string& extension) {
  for (const CodecPackKind& kind : kKinds)
    if (extension == kind.extension) return &kind;
  return nullptr;
}

}  // namespace kx
