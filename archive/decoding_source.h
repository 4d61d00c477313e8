// A compressed stream read straight out of a larger file (a pack inside the
// installer) and decoded on a thread of its own, read back as a byte source
// on the caller's thread: the decoding and the writing of what it gives run
// side by side, with only a few blocks between them. The decoder itself may
// spread its work over threads of its own (xz's).
#pragma once

#include <cstdint>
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

class DecodingSource : public PipedSource {
 public:
  // Starts the decoder's thread at once. The stream must end within the span
  // and its expansion keep to `bounds.expandedLength` when that is known.
  DecodingSource(StreamSpan span, std::unique_ptr<BlockDecoder> decoder,
                 const ExpansionBounds& bounds, PipeShape shape = PipeShape());
  // Stops the decoder and waits for its thread, whatever happened.
  ~DecodingSource() override;
  DecodingSource(const DecodingSource&) = delete;
  DecodingSource& operator=(const DecodingSource&) = delete;

 private:
  void Decode();
  ExpansionOutcome Run();
  void Join() override;

  StreamSpan span_;
  std::unique_ptr<BlockDecoder> decoder_;
  ExpansionBounds bounds_;
  WorkerThread thread_;    // last: it starts once all above is made
};

}  // namespace kx
