#include "archive/decoding_source.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/file_io.h"
#include "platform/system_text.h"

namespace kx {

namespace {

// Compressed bytes are read this much at a time: every read is a system call.
constexpr int32_t kInputBlock = 1 << 20;

int32_t CodeOf(DecodeStep step) {
  switch (step) {
    case DecodeStep::kDone: return kExpandOk;
    case DecodeStep::kTooLarge: return kExpandTooLarge;
    case DecodeStep::kOutOfMemory: return kExpandOutOfMemory;
    default: return kExpandDamaged;
  }
}

}  // namespace

DecodingSource::DecodingSource(StreamSpan span, std::unique_ptr<BlockDecoder> decoder,
                               const ExpansionBounds& bounds, PipeShape shape)
    : span_(std::move(span)),
      decoder_(std::move(decoder)),
      bounds_(bounds),
      pipe_(shape.blockSize, shape.blocks, span_.length),
      thread_([this] { Decode(); }) {}

DecodingSource::~DecodingSource() {
  pipe_.Cancel();
  Join();
}

void DecodingSource::Join() { thread_.Join(); }

void DecodingSource::Decode() {
  try {
    outcome_ = Run();
  } catch (const std::bad_alloc&) {
    outcome_ = {kExpandOutOfMemory, OutOfMemoryText()};
  } catch (const std::exception& e) {
    outcome_ = {kExpandDamaged, e.what()};
  }
  pipe_.Close(outcome_.code == kExpandOk);
}

// The decoder's loop: read, decode into the current block, hand full blocks
// on; the known length is held to before a byte past it is handed on.
ExpansionOutcome DecodingSource::Run() {
  File in = File::OpenRead(span_.path);
  if (!in.IsOpen() || in.Seek(span_.offset, SeekOrigin::Begin) != span_.offset)
    return {kExpandCannotOpen, LastErrorText()};
  std::vector<uint8_t> input(static_cast<size_t>(std::min<int64_t>(kInputBlock, std::max<int64_t>(span_.length, 1))));
  int64_t read = 0, written = 0;
  const int64_t limit = bounds_.expandedLength;
  DecodeBuffers b;
  b.in = input.data();
  Block block = pipe_.TakeEmpty();
  b.out = block.data();
  b.outSize = block.size();
  bool ended = false;
  for (;;) {
    if (b.inPos == b.inSize && !ended) {
      const int32_t want = static_cast<int32_t>(std::min<int64_t>(input.size(), span_.length - read));
      const int32_t n = want > 0 ? in.Read(input.data(), want) : 0;
      if (n != want) return {kExpandDamaged, "the pack cannot be read whole"};
      read += n;
      b.inSize = static_cast<size_t>(n);
      b.inPos = 0;
      ended = read == span_.length;
      pipe_.SetDone(read);
    }
    const size_t inBefore = b.inPos, outBefore = b.outPos;
    const DecodeStep step = decoder_->Decode(b, ended);
    // A decoder that neither reads nor writes at the end of its input would
    // be asked again forever: the stream is cut short.
    const bool stuck = ended && step == DecodeStep::kGoOn && b.inPos == inBefore && b.outPos == outBefore;
    if (limit != kUnknownLength && written + static_cast<int64_t>(b.outPos) > limit)
      return {kExpandDamaged, "it expands past its recorded length"};
    // Blocks go on full, but the last: fewer, larger hand-overs.
    if (b.outPos == b.outSize || ((step != DecodeStep::kGoOn || stuck) && b.outPos > 0)) {
      written += static_cast<int64_t>(b.outPos);
      block.resize(b.outPos);
      if (!pipe_.Put(std::move(block))) return {kExpandOk, std::string()};
      block = pipe_.TakeEmpty();
      b.out = block.data();
      b.outSize = block.size();
      b.outPos = 0;
    }
    if (step == DecodeStep::kDone && limit != kUnknownLength && written != limit)
      return {kExpandDamaged, "it expands short of its recorded length"};
    if (step != DecodeStep::kGoOn) return {CodeOf(step), std::string()};
    if (stuck) return {kExpandDamaged, std::string()};
  }
}

ExpansionOutcome DecodingSource::Finish() {
  std::vector<uint8_t> rest(64 * 1024);
  while (pipe_.Read(rest.data(), static_cast<int32_t>(rest.size())) > 0) {
  }
  Join();
  if (outcome_.code == kExpandOk && pipe_.cancelled())
    return {kExpandDamaged, "the expansion was stopped"};
  return outcome_;
}

ExpansionOutcome DecodingSource::Stop() {
  pipe_.Cancel();
  Join();
  return outcome_;
}

}  // namespace kx
