// A compressed stream read straight out of a larger file (a pack inside the
// installer) and decoded on a thread of its own, read back as a byte source
// on the caller's thread: the decoding and the writing of what it gives run
// side by side, with only a few blocks between them. The decoder itself may
// spread its work over threads of its own (xz's).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/block_pipe.h"
#include "archive/expansion_bounds.h"
#include "archive/expansion_result.h"
#include "archive/progress.h"
#include "archive/stream_expand.h"
#include "archive/streamed_source.h"
#include "platform/worker_thread.h"

namespace kx {

// How often a writer waiting for decoded bytes tells its progress.
constexpr uint32_t kPipeWaitMs = 20;
// Compressed bytes are read this much at a time: every read is a system call.
constexpr int32_t kStreamInputBlock = 1 << 20;

class DecodingSource : public StreamedSource {
 public:
  // Starts the decoder's thread at once. The stream must end within the span
  // and its expansion keep to `bounds.expandedLength` when that is known.
  DecodingSource(StreamSpan span, std::unique_ptr<BlockDecoder> decoder,
                 const ExpansionBounds& bounds, PipeShape shape = PipeShape());
  // Stops the decoder and waits for its thread, whatever happened.
  ~DecodingSource() override;
  DecodingSource(const DecodingSource&) = delete;
  DecodingSource& operator=(const DecodingSource&) = delete;

  int32_t Read(void* buffer, int32_t count) override { return pipe_.Read(buffer, count); }
  int64_t Done() const override { return pipe_.Done(); }
  int64_t Total() const override { return pipe_.Total(); }
  void SetWaiting(TProgress* progress) override { pipe_.SetWaiting(progress, kPipeWaitMs); }
  ExpansionOutcome Finish() override;
  ExpansionOutcome Stop() override;
  size_t mostWaiting() const override { return pipe_.mostWaiting(); }

 private:
  void Decode();
  ExpansionOutcome Run();
  void Join();

  StreamSpan span_;
  std::unique_ptr<BlockDecoder> decoder_;
  ExpansionBounds bounds_;
  BlockPipe pipe_;
  ExpansionOutcome outcome_;  // the decoder thread's, read after the join
  WorkerThread thread_;    // last: it starts once all above is made
};

// Reads what the caller left of `pipe` (the stream's checks come at its
// end) and gives `outcome` (the decoding's, once its threads are joined by
// `join`), or damage when the writer had stopped the stream.
ExpansionOutcome FinishReading(BlockPipe& pipe, const std::function<void()>& join,
                               const ExpansionOutcome& outcome);

}  // namespace kx
