#include "archive/pipe_feeder.h"

#include <utility>

namespace kx {

PipeFeeder::PipeFeeder(BlockPipe& pipe, BlockDecoder& decoder, int64_t limit, int64_t handedOn)
    : pipe_(pipe), decoder_(decoder), limit_(limit), handedOn_(handedOn), block_(pipe.TakeEmpty()) {
  b_.out = block_.data();
  b_.outSize = block_.size();
}

bool PipeFeeder::HandOn() {
  handedOn_ += static_cast<int64_t>(b_.outPos);
  block_.resize(b_.outPos);
  if (!pipe_.Put(std::move(block_), doneAt_)) return false;
  block_ = pipe_.TakeEmpty();
  b_.out = block_.data();
  b_.outSize = block_.size();
  b_.outPos = 0;
  return true;
}

std::optional<ExpansionOutcome> PipeFeeder::Feed(const uint8_t* data, size_t size, bool ended,
                                                int64_t doneAt) {
  doneAt_ = doneAt;
  b_.in = data;
  b_.inSize = size;
  b_.inPos = 0;
  for (;;) {
    if (b_.inPos == b_.inSize && !ended) return std::nullopt;
    const size_t inBefore = b_.inPos, outBefore = b_.outPos;
    const DecodeStep step = decoder_.Decode(b_, ended);
    // A decoder that neither reads nor writes at the end of its input would
    // be asked again forever: the stream is cut short.
    const bool stuck = ended && step == DecodeStep::kGoOn && b_.inPos == inBefore && b_.outPos == outBefore;
    // The running total, not the block: a byte past the known length never goes on.
    if (limit_ != kUnknownLength && handedOn_ + static_cast<int64_t>(b_.outPos) > limit_)
      return ExpansionOutcome{kExpandDamaged, "it expands past its recorded length"};
    // Blocks go on full, but the last: fewer, larger hand-overs.
    if (b_.outPos == b_.outSize || ((step != DecodeStep::kGoOn || stuck) && b_.outPos > 0)) {
      if (!HandOn()) return ExpansionOutcome{kExpandOk, std::string()};
    }
    if (step != DecodeStep::kGoOn) return ExpansionOutcome{ExpansionCodeOf(step), std::string()};
    if (stuck) return ExpansionOutcome{kExpandDamaged, std::string()};
  }
}

}  // namespace kx
