// A streaming decoder's output handed on through a BlockPipe: decoded bytes
// go on in blocks, full ones but the last, and never a byte past the known
// expanded length. The loop under every decoding thread that feeds a
// stream's bytes to a BlockDecoder.
#pragma once

#include <cstdint>
#include <optional>

#include "archive/block_pipe.h"
#include "archive/expansion_bounds.h"
#include "archive/expansion_result.h"
#include "archive/stream_expand.h"

namespace kx {

class PipeFeeder {
 public:
  // What goes on may not take the total handed on past `limit`
  // (kUnknownLength: no limit); `handedOn` bytes have gone on before.
  PipeFeeder(BlockPipe& pipe, BlockDecoder& decoder, int64_t limit, int64_t handedOn = 0);

  // Decodes `size` bytes at `data`; `ended`: no input follows them;
  // `doneAt`: the compressed bytes read once these are (-1: the caller
  // tells the pipe itself), which Done() shows once the reader gets there. No
  // value while the decoder wants more input; else where it ended: kExpandOk
  // for a stream decoded whole or a pipe that refused it (cancelled, or
  // closed by a failure elsewhere), a failure's code otherwise.
  std::optional<ExpansionOutcome> Feed(const uint8_t* data, size_t size, bool ended,
                                       int64_t doneAt = -1);

  // The bytes handed on so far, those before included.
  int64_t handedOn() const { return handedOn_; }

 private:
  // Hands the current block on; false when the pipe refused it.
  bool HandOn();

  BlockPipe& pipe_;
  BlockDecoder& decoder_;
  const int64_t limit_;
  int64_t handedOn_;
  int64_t doneAt_ = -1;
  Block block_;
  DecodeBuffers b_;
};

}  // namespace kx
