#include "core/codec_packs.h"

#include "archive/unxz.h"
#include "archive/unzstd.h"

namespace kx {

namespace {

constexpr CodecPackKind kKinds[] = {
    {".szt", "zstd", true, UnzstdOrRaise},
    {".szs", "zstd", false, UnzstdOrRaise},
    {".sxt", "xz", true, UnxzOrRaise},
    {".sxs", "xz", false, UnxzOrRaise},
};

}  // namespace

const CodecPackKind* FindCodecPackKind(const std::string& extension) {
  for (const CodecPackKind& kind : kKinds)
    if (extension == kind.extension) return &kind;
  return nullptr;
}

}  // namespace kx
