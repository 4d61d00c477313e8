#include "archive/unxz.h"

#define LZMA_API_STATIC  // linked in, not a DLL
#include <lzma.h>

#include "archive/codec_caps.h"

namespace kx {

namespace {

class XzDecoder : public BlockDecoder {
 public:
  XzDecoder() {
    // Concatenated streams as xz writes them; a stream that declares no
    // check, or one this build cannot verify, is refused like damage.
    ready_ = lzma_stream_decoder(&strm_, kXzMemoryLimit,
                                 LZMA_CONCATENATED | LZMA_TELL_NO_CHECK |
                                     LZMA_TELL_UNSUPPORTED_CHECK) == LZMA_OK;
  }
  ~XzDecoder() override { lzma_end(&strm_); }
  XzDecoder(const XzDecoder&) = delete;
  XzDecoder& operator=(const XzDecoder&) = delete;
  bool IsReady() const { return ready_; }

  DecodeStep Decode(DecodeBuffers& b, bool ended) override {
    strm_.next_in = b.in + b.inPos;
    strm_.avail_in = b.inSize - b.inPos;
    strm_.next_out = b.out + b.outPos;
    strm_.avail_out = b.outSize - b.outPos;
    const lzma_ret r = lzma_code(&strm_, ended ? LZMA_FINISH : LZMA_RUN);
    b.inPos = b.inSize - strm_.avail_in;
    b.outPos = b.outSize - strm_.avail_out;
    switch (r) {
      case LZMA_OK: return DecodeStep::kGoOn;
      case LZMA_STREAM_END: return DecodeStep::kDone;
      case LZMA_MEMLIMIT_ERROR: return DecodeStep::kTooLarge;
      default: return DecodeStep::kDamaged;  // cut, damaged, not xz, no check
    }
  }

 private:
  lzma_stream strm_ = LZMA_STREAM_INIT;
  bool ready_ = false;
};

}  // namespace

GunzipOutcome UnxzFileExplained(const std::string& source, const std::string& target,
                               const GunzipSettings& settings, TProgress* progress) {
  XzDecoder decoder;
  if (!decoder.IsReady()) return {kGunzipDamaged, ""};
  return ExpandFile(source, target, decoder, settings, progress);
}

int32_t UnxzFile(const std::string& source, const std::string& target,
                 const GunzipSettings& settings, TProgress* progress) {
  return UnxzFileExplained(source, target, settings, progress).code;
}

void UnxzOrRaise(const std::string& source, const std::string& target, TProgress* progress) {
  RaiseForOutcome(UnxzFileExplained(source, target, BuildGunzipSettings(), progress), source,
                  target, "xz");
}

}  // namespace kx
