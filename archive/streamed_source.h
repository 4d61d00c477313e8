// A compressed pack read straight out of the installer and decoded on
// threads of its own, read back as a byte source on the caller's thread:
// what the streamed path (core/pack_stream.h) needs of every codec's source.
#pragma once

#include <string>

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

}  // namespace kx
