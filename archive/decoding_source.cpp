/*
 * The constructor starts a worker that runs Decode: it reads the span from the file in input
 * blocks, hands them to a PipeFeeder that decodes into the pipe, and closes the pipe whole only on
 * kExpandOk. The caller reads the pipe on its own thread, then Finish drains and joins or Stop
 * cancels and joins; outcome_ is read only after Join.
 */
#include "archive/decoding_source.h"

#include <algorithm>
#include <new>
#include <vector>

#include "archive/pipe_feeder.h"
#include "platform/file_io.h"
#include "platform/system_text.h"

namespace kx {

DecodingSource::DecodingSource(StreamSpan span, std::unique_ptr<BlockDecoder> decoder,
                               const ExpansionBounds& bounds, PipeShape shape)
    : PipedSource(span, shape),
      span_(std::move(span)),
      decoder_(std::move(decoder)),
      bounds_(bounds),
      thread_([this] { Decode(); }) {}

DecodingSource::~DecodingSource() {
  // Cancelled first, so a decoder waiting in Reserve wakes and the thread can end before Join.
  pipe_.Cancel();
  Join();
}

void DecodingSource::Join() { thread_.Join(); }

void DecodingSource::Decode() {
  try {
    outcome_ = Run();
  } catch (const std::bad_alloc&) {
    // Failures become outcomes on the worker's thread; the Close below makes the reader's Read
    // answer -1.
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
  std::vector<uint8_t> input(static_cast<size_t>(
      std::min<int64_t>(kStreamInputBlock, std::max<int64_t>(span_.length, 1))));
  const int64_t limit = bounds_.expandedLength;
  PipeFeeder feeder(pipe_, *decoder_, limit);
  int64_t read = 0;
  for (;;) {
    // Held to the bytes left in the span; at its end want is 0, and the last Feed is told so.
    const int32_t want = static_cast<int32_t>(std::min<int64_t>(input.size(), span_.length - read));
    const int32_t n = want > 0 ? in.Read(input.data(), want) : 0;
    if (n != want) return {kExpandDamaged, "the pack cannot be read whole"};
    read += n;
    pipe_.SetDone(read);
    const std::optional<ExpansionOutcome> end =
        feeder.Feed(input.data(), static_cast<size_t>(n), read == span_.length);
    if (!end) continue;
    // A whole stream that stopped short of a known length is damaged; a cancelled run is not
    // judged here.
    if (end->code == kExpandOk && !pipe_.cancelled() && limit != kUnknownLength && feeder.handedOn() != limit)
      return {kExpandDamaged, "it expands short of its recorded length"};
    return *end;
  }
}

ExpansionOutcome PipedSource::Finish() {
  std::vector<uint8_t> rest(64 * 1024);
  // Draining lets a decoder waiting for room go on to its end, so the Join below returns.
  while (pipe_.Read(rest.data(), static_cast<int32_t>(rest.size())) > 0) {
  }
  Join();
  // A clean decoder end after the reader cancelled still counts as a stopped expansion.
  if (outcome_.code == kExpandOk && pipe_.cancelled()) return {kExpandDamaged, "the expansion was stopped"};
  return outcome_;
}

ExpansionOutcome PipedSource::Stop() {
  pipe_.Cancel();
  Join();
  return outcome_;
}

}  // namespace kx
