#include "core/codec_packs.h"

#include "archive/gunzip.h"
#include "archive/unxz.h"
#include "archive/unzstd.h"

namespace kx {

namespace {

constexpr CodecPackKind kKinds[] = {
    // gzip's share and costs were measured under Wine on real program files;
    // zstd's and xz's are estimated from native decoding rates (zstd about
    // twice gzip's speed per compressed byte, xz three times slower) against
    // the tar extraction of what they expand to, larger than gzip's.
    {".stz", "gzip", true, 65, 3000, GunzipOrRaise},
    {".sgz", "gzip", false, 100, 2000, GunzipOrRaise},
    {".szt", "zstd", true, 40, 2500, UnzstdOrRaise},
    {".szs", "zstd", false, 100, 1800, UnzstdOrRaise},
    {".sxt", "xz", true, 80, 8000, UnxzOrRaise},
    {".sxs", "xz", false, 100, 7000, UnxzOrRaise},
};

}  // namespace

const CodecPackKind* FindCodecPackKind(const std::string& extension) {
  for (const CodecPackKind& kind : kKinds)
    if (extension == kind.extension) return &kind;
  return nullptr;
}

const CodecPackKind* FindCodecTarKind(const std::string& codec) {
  for (const CodecPackKind& kind : kKinds)
    if (kind.holdsTar && codec == kind.codec) return &kind;
  return nullptr;
}

}  // namespace kx
