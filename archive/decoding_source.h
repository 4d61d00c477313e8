// A compressed stream read straight out of a larger file (a pack inside the
// installer) and decoded on a thread of its own, read back as a byte source
// on the caller's thread: the decoding and the writing of what it gives run
// side by side, with only a few blocks between them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "archive/block_pipe.h"
#include "archive/expansion_bounds.h"
#include "archive/expansion_result.h"
#include "archive/progress.h"
#include "archive/stream_expand.h"
#include "platform/worker_thread.h"

namespace kx {

// Where the compressed bytes stand: `length` bytes at `offset` of `path`.
struct StreamSpan {
  std::string path;
  int64_t offset = 0;
  int64_t length = 0;
};

// How large the blocks between the threads are, and how many may wait.
struct PipeShape {
  size_t blockSize = 1 << 20;
  size_t blocks = 4;
};

class DecodingSource : public ByteSource {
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
  // While a read waits for the decoder, `progress` is told how far it is.
  void SetWaiting(TProgress* progress) { pipe_.SetWaiting(progress, kWaitMs); }

  // Reads whatever the caller left unread (the stream's checks come at its
  // end), waits for the thread and gives the expansion's outcome, in
  // the expansion codes (archive/expansion_result.h).
  ExpansionOutcome Finish();
  // Stops the decoder without reading on; the outcome of a decoder that had
  // failed by itself, kExpandOk otherwise.
  ExpansionOutcome Stop();

  // The most blocks that stood between the threads at once.
  size_t mostWaiting() const { return pipe_.mostWaiting(); }

 private:
  static constexpr uint32_t kWaitMs = 20;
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

}  // namespace kx
