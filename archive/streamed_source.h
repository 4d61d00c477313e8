// A compressed pack read straight out of the installer and decoded on
// threads of its own, read back as a byte source on the caller's thread:
// what the streamed path (core/pack_stream.h) needs of every codec's source.
#pragma once

#include <string>

#include "archive/block_pipe.h"
#include "archive/byte_source.h"
#include "archive/expansion_result.h"
#include "archive/progress.h"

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

class StreamedSource : public ByteSource {
 public:
  // While a read waits for the decoders, `progress` is told how far they are.
  virtual void SetWaiting(TProgress* progress) = 0;
  // Reads whatever the caller left unread (the stream's checks come at its
  // end), waits for the threads and gives the expansion's outcome, in the
  // expansion codes (archive/expansion_result.h).
  virtual ExpansionOutcome Finish() = 0;
  // Stops the decoders without reading on; the outcome of a decoder that
  // had failed by itself, kExpandOk otherwise.
  virtual ExpansionOutcome Stop() = 0;
  // The most blocks that stood between the threads at once.
  virtual size_t mostWaiting() const = 0;
};

// How often a reader waiting for decoded bytes tells its progress.
constexpr uint32_t kPipeWaitMs = 20;
// Compressed bytes are read this much at a time: every read is a system call.
constexpr int32_t kStreamInputBlock = 1 << 20;

// A source whose decoding threads hand their blocks on through a BlockPipe
// and leave their outcome for the reader once they are joined. The class
// that starts the threads joins them in Join, and in its destructor after
// cancelling the pipe.
class PipedSource : public StreamedSource {
 public:
  PipedSource(const StreamSpan& span, PipeShape shape)
      : pipe_(shape.blockSize, shape.blocks, span.length) {}

  int32_t Read(void* buffer, int32_t count) override { return pipe_.Read(buffer, count); }
  int64_t Done() const override { return pipe_.Done(); }
  int64_t Total() const override { return pipe_.Total(); }
  void SetWaiting(TProgress* progress) override { pipe_.SetWaiting(progress, kPipeWaitMs); }
  ExpansionOutcome Finish() override;
  ExpansionOutcome Stop() override;
  size_t mostWaiting() const override { return pipe_.mostWaiting(); }

 protected:
  // Waits for every decoding thread; at once when they were waited for.
  virtual void Join() = 0;

  BlockPipe pipe_;
  ExpansionOutcome outcome_;  // the decoding threads', read after the join
};

}  // namespace kx
