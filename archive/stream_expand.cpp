#include "archive/stream_expand.h"

#include <vector>

#include "archive/expansion_end.h"
#include "platform/file_io.h"
#include "platform/new_file.h"
#include "platform/system_text.h"

namespace kx {

namespace {

// The compressed input is read in blocks this large: every read is a system
// call, and system calls are costly under Wine.
constexpr int32_t kInputBlock = 256 * 1024;
// One zstd block (128 KiB) fits whole, so a step is rarely cut in two.
constexpr size_t kOutputBlock = 128 * 1024;

// Reads, decodes and writes one block per round until the stream ends or fails,
// telling `progress` the input read so far after each read.
int32_t ExpandLoop(File& in, ExpansionOutput& out, BlockDecoder& decoder, TProgress* progress) {
  const int64_t total = progress ? in.Size() : 0;
  std::vector<uint8_t> input(kInputBlock);
  std::vector<uint8_t> output(kOutputBlock);
  DecodeBuffers b;
  b.in = input.data();
  b.out = output.data();
  b.outSize = output.size();
  bool ended = false;
  for (;;) {
    if (b.inPos == b.inSize && !ended) {
      const int32_t n = in.Read(input.data(), kInputBlock);
      if (n < 0) return kExpandDamaged;
      b.inSize = static_cast<size_t>(n);
      b.inPos = 0;
      ended = n == 0;
      ReportProgress(progress, in.Position(), total);
    }
    b.outPos = 0;
    const size_t inBefore = b.inPos;
    const DecodeStep step = decoder.Decode(b, ended);
    if (b.outPos > 0) {
      const int32_t written = out.Write(output.data(), b.outPos);
      if (written != kExpandOk) return written;
    }
    if (step != DecodeStep::kGoOn) return ExpansionCodeOf(step);
    // A decoder that neither reads nor writes at the end of its input would
    // be asked again forever: the stream is cut short.
    if (ended && b.inPos == inBefore && b.outPos == 0) return kExpandDamaged;
  }
}

}  // namespace

int32_t ExpansionCodeOf(DecodeStep step) {
  switch (step) {
    case DecodeStep::kDone: return kExpandOk;
    case DecodeStep::kTooLarge: return kExpandTooLarge;
    case DecodeStep::kOutOfMemory: return kExpandOutOfMemory;
    default: return kExpandDamaged;
  }
}

ExpansionOutcome ExpandFile(const std::string& source, const std::string& target,
                            BlockDecoder& decoder, const ExpansionSettings& settings,
                            TProgress* progress, const ExpansionBounds& bounds) {
  File in = File::OpenRead(source);
  if (!in.IsOpen()) {
    const ExpansionOutcome outcome{kExpandCannotOpen, LastErrorText()};
    SayFailure(settings, "Can't open: " + source);
    return outcome;
  }
  NewFile out(target);
  if (!out.IsOpen()) {
    const ExpansionOutcome outcome{kExpandCannotCreate, LastErrorText()};
    SayFailure(settings, "Can't create: " + target);
    return outcome;
  }
  ExpansionOutput output(out.file(), bounds);
  ExpansionOutcome outcome;
  outcome.code = output.Judge(ExpandLoop(in, output, decoder, progress), outcome.reason);
  if (outcome.code == kExpandOk && !out.file().Flush()) outcome.code = kExpandWriteFailed;
  if (outcome.code == kExpandWriteFailed) outcome.reason = LastErrorText();
  if (outcome.code == kExpandOutOfMemory) outcome.reason = OutOfMemoryText();
  outcome.expanded = output.written();
  in.Close();
  return EndExpansion(out, outcome, settings, source, target);
}

}  // namespace kx
