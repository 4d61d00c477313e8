#include "archive/unzstd.h"

#define ZSTD_STATIC_LINKING_ONLY  // ZSTD_getFrameHeader: the checksum flag
#include <zstd.h>
#include <zstd_errors.h>

#include <memory>
#include <optional>
#include <string>

#include "archive/codec_caps.h"
#include "archive/zstd_frames_source.h"
#include "platform/system_text.h"

namespace kx {

namespace {

DecodeStep StepForError(ZSTD_ErrorCode code) {
  switch (code) {
    case ZSTD_error_frameParameter_windowTooLarge: return DecodeStep::kTooLarge;
    case ZSTD_error_memory_allocation: return DecodeStep::kOutOfMemory;
    default: return DecodeStep::kDamaged;
  }
}

struct DCtxFree {
  void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

// Frames are checked one by one before zstd sees them: each must carry its
// content checksum, or a damaged frame could pass as whole.
class ZstdDecoder : public BlockDecoder {
 public:
  ZstdDecoder() : dctx_(ZSTD_createDCtx()) {
    if (dctx_) ZSTD_DCtx_setParameter(dctx_.get(), ZSTD_d_windowLogMax, kZstdWindowLogCap);
  }
  bool IsReady() const { return dctx_ != nullptr; }

  DecodeStep Decode(DecodeBuffers& b, bool ended) override {
    for (;;) {
      if (atFrameStart_) {
        const std::optional<DecodeStep> stop = ReadFrameHeader(b, ended);
        if (stop) return *stop;
      }
      const bool fromHeader = headerPos_ < header_.size();
      ZSTD_inBuffer in = fromHeader ? ZSTD_inBuffer{header_.data(), header_.size(), headerPos_}
                                    : ZSTD_inBuffer{b.in, b.inSize, b.inPos};
      ZSTD_outBuffer out{b.out, b.outSize, b.outPos};
      const size_t r = ZSTD_decompressStream(dctx_.get(), &out, &in);
      (fromHeader ? headerPos_ : b.inPos) = in.pos;
      frameGiven_ += out.pos - b.outPos;
      b.outPos = out.pos;
      if (ZSTD_isError(r)) return StepForError(ZSTD_getErrorCode(r));
      if (GivesOtherThanStated(r == 0)) return DecodeStep::kDamaged;
      if (r == 0) BeginFrame();
      if (b.outPos == b.outSize) return DecodeStep::kGoOn;
      if (fromHeader) continue;
      if (b.inPos == b.inSize && !atFrameStart_) return ended ? DecodeStep::kDamaged : DecodeStep::kGoOn;
    }
  }

 private:
  // More than the frame's header states, or at its end less.
  bool GivesOtherThanStated(bool frameEnded) const {
    if (frameStated_ == kNoStatedSize) return false;
    return frameGiven_ > frameStated_ || (frameEnded && frameGiven_ != frameStated_);
  }

  // A small frame can end inside the collected header bytes; the rest of
  // them start the next frame.
  void BeginFrame() {
    atFrameStart_ = true;
    header_.erase(0, headerPos_);
    headerPos_ = 0;
  }

  // Collects the next frame's header; a value stops this step.
  std::optional<DecodeStep> ReadFrameHeader(DecodeBuffers& b, bool ended) {
    while (header_.size() < ZSTD_FRAMEHEADERSIZE_MAX && b.inPos < b.inSize)
      header_.push_back(static_cast<char>(b.in[b.inPos++]));
    if (header_.empty()) {
      if (!ended) return DecodeStep::kGoOn;
      return frames_ > 0 ? DecodeStep::kDone : DecodeStep::kDamaged;
    }
    ZSTD_frameHeader h;
    const size_t r = ZSTD_getFrameHeader(&h, header_.data(), header_.size());
    if (ZSTD_isError(r)) return DecodeStep::kDamaged;
    if (r > 0) return ended ? DecodeStep::kDamaged : DecodeStep::kGoOn;
    // zstd holds a frame to the size its header states only when it is
    // given the whole frame at once; fed in pieces, it takes a frame that
    // gives less (its checksum covers the content, not that size).
    frameGiven_ = 0;
    frameStated_ = h.frameType == ZSTD_frame && h.frameContentSize != ZSTD_CONTENTSIZE_UNKNOWN
                       ? h.frameContentSize
                       : kNoStatedSize;
    if (h.frameType == ZSTD_frame) {
      if (!h.checksumFlag) return DecodeStep::kDamaged;
      if (h.windowSize > (1ull << kZstdWindowLogCap)) return DecodeStep::kTooLarge;
      ++frames_;
    }
    atFrameStart_ = false;
    return std::nullopt;
  }

  std::unique_ptr<ZSTD_DCtx, DCtxFree> dctx_;
  bool atFrameStart_ = true;
  std::string header_;  // the current frame's first bytes, fed to zstd before the rest
  size_t headerPos_ = 0;
  int frames_ = 0;  // frames with content; skippable frames do not count
  static constexpr uint64_t kNoStatedSize = ~uint64_t{0};
  uint64_t frameStated_ = kNoStatedSize;  // the content size the frame's header states
  uint64_t frameGiven_ = 0;               // what the frame gave so far
};

}  // namespace

ZstdFrameDecoder::ZstdFrameDecoder() : dctx_(ZSTD_createDCtx()) {}
ZstdFrameDecoder::~ZstdFrameDecoder() { ZSTD_freeDCtx(dctx_); }

DecodeStep ZstdFrameDecoder::Decode(const uint8_t* in, size_t size, uint8_t* out, size_t outSize) {
  // zstd holds the frame to the content size its header states and checks
  // its checksum; a frame that would give more does not fit `out`.
  const size_t r = ZSTD_decompressDCtx(dctx_, out, outSize, in, size);
  if (ZSTD_isError(r)) return StepForError(ZSTD_getErrorCode(r));
  return r == outSize ? DecodeStep::kDone : DecodeStep::kDamaged;
}

std::unique_ptr<BlockDecoder> MakeZstdDecoder(ExpansionOutcome& failure) {
  auto decoder = std::make_unique<ZstdDecoder>();
  if (decoder->IsReady()) return decoder;
  failure = {kExpandOutOfMemory, OutOfMemoryText()};
  return nullptr;
}

std::unique_ptr<StreamedSource> MakeZstdSource(const StreamSpan& span, const ExpansionBounds& bounds,
                                               const DecodeMachine& machine, PipeShape shape,
                                               ExpansionOutcome& failure) {
  (void)failure;  // each thread makes its own decoder, and says when it cannot
  return std::make_unique<ZstdFramesSource>(span, bounds, machine, shape);
}

ExpansionOutcome UnzstdFileExplained(const std::string& source, const std::string& target,
                                     const ExpansionSettings& settings, TProgress* progress,
                                     const ExpansionBounds& bounds) {
  ZstdDecoder decoder;
  // zstd makes its context with nothing but an allocation.
  if (!decoder.IsReady()) return {kExpandOutOfMemory, OutOfMemoryText()};
  return ExpandFile(source, target, decoder, settings, progress, bounds);
}

int32_t UnzstdFile(const std::string& source, const std::string& target,
                   const ExpansionSettings& settings, TProgress* progress,
                   const ExpansionBounds& bounds) {
  return UnzstdFileExplained(source, target, settings, progress, bounds).code;
}

void UnzstdOrRaise(const std::string& source, const std::string& target, TProgress* progress,
                   const ExpansionBounds& bounds) {
  RaiseForOutcome(UnzstdFileExplained(source, target, BuildExpansionSettings(), progress, bounds),
                  source, target, "zstd");
}

}  // namespace kx
