// Expanding one zstd file into one plain file: GunzipFile's interface and
// result codes (archive/stream_expand.h), for the ".szt" and ".szs" packs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "archive/expansion_bounds.h"
#include "archive/expansion_result.h"
#include "archive/progress.h"
#include "archive/decode_plan.h"
#include "archive/stream_expand.h"
#include "archive/streamed_source.h"

struct ZSTD_DCtx_s;  // zstd's decoding context

namespace kx {

// Only a whole expansion leaves a target. A frame without its content
// checksum, a damaged or cut frame, and input that is not zstd at all give
// kExpandDamaged; a frame whose window is above kZstdWindowLogCap gives
// kExpandTooLarge.
int32_t UnzstdFile(const std::string& source, const std::string& target,
                   const ExpansionSettings& settings = BuildExpansionSettings(),
                   TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

// UnzstdFile with the failure's reason (see GunzipFileExplained).
ExpansionOutcome UnzstdFileExplained(const std::string& source, const std::string& target,
                                     const ExpansionSettings& settings = BuildExpansionSettings(),
                                     TProgress* progress = nullptr,
                                     const ExpansionBounds& bounds = {});

// UnzstdFile for callers that stop at the first failure (see GunzipOrRaise).
void UnzstdOrRaise(const std::string& source, const std::string& target,
                   TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

// A zstd decoder for a stream read in pieces (archive/decoding_source.h);
// null, with `failure` saying why, when it cannot be made.
std::unique_ptr<BlockDecoder> MakeZstdDecoder(ExpansionOutcome& failure);

// A zstd pack decoded straight out of `span`, its frames on the threads
// `machine` allows (archive/zstd_frames_source.h).
std::unique_ptr<StreamedSource> MakeZstdSource(const StreamSpan& span, const ExpansionBounds& bounds,
                                               const DecodeMachine& machine, PipeShape shape,
                                               ExpansionOutcome& failure);

// Decodes whole zstd frames, each at once into a buffer of its content
// size: one per decoding thread, used for one frame after another.
class ZstdFrameDecoder {
 public:
  ZstdFrameDecoder();
  ~ZstdFrameDecoder();
  ZstdFrameDecoder(const ZstdFrameDecoder&) = delete;
  ZstdFrameDecoder& operator=(const ZstdFrameDecoder&) = delete;
  // False when zstd's context could not be had.
  bool IsReady() const { return dctx_ != nullptr; }
  // `size` bytes at `in`, one frame whole, into exactly `outSize` bytes:
  // kDone when the frame gave them all and its checksum held.
  DecodeStep Decode(const uint8_t* in, size_t size, uint8_t* out, size_t outSize);

 private:
  ::ZSTD_DCtx_s* dctx_;
};

}  // namespace kx
