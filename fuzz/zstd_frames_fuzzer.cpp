// A streamed zstd pack on arbitrary input, its frames cut out as it is read
// and decoded on two threads: exactly what zstd's own decoder gives, or a
// refusal; held to one byte less than that, never a byte past it.
#include <string>

#include "archive/zstd_frames_source.h"
#include "fuzz/scratch_box.h"
#include "fuzz/zstd_reference.h"

namespace kx::fuzz {
namespace {

struct Decoded {
  std::string bytes;
  ExpansionOutcome outcome;
};

Decoded ReadAll(const std::string& path, size_t size, const ExpansionBounds& bounds) {
  DecodeMachine machine;
  machine.facts.cores = 2;
  machine.facts.physicalBytes = uint64_t{1} << 30;
  machine.forcedThreads = 2;
  // Small blocks and few places: many hand-overs, a full row often.
  ZstdFramesSource source({KxPath(path), 0, static_cast<int64_t>(size)}, bounds, machine, PipeShape{4096, 2});
  Decoded d;
  char buffer[3000];
  for (int32_t n; (n = source.Read(buffer, sizeof(buffer))) > 0;) {
    d.bytes.append(buffer, static_cast<size_t>(n));
    if (d.bytes.size() > kOutputBudget) break;
  }
  d.outcome = d.bytes.size() > kOutputBudget ? source.Stop() : source.Finish();
  return d;
}

void Check(const uint8_t* data, size_t size) {
  const Reference reference = ZstdReference(data, size);
  if (reference.tooBig) return;
  static const ScratchBox box("zstd_frames", "box", "work");
  const std::string in = box.Work() + "/in";
  WriteInput(in, data, size);
  const Decoded whole = ReadAll(in, size, {});
  if (whole.outcome.code != kExpandOk) {
    if (whole.outcome.code != kExpandDamaged && whole.outcome.code != kExpandTooLarge)
      Fail("the frames gave code " + std::to_string(whole.outcome.code));
    if (reference.bytes) Fail("a stream zstd decodes under the installer's rules was refused");
    return;
  }
  if (!reference.bytes) Fail("a stream zstd refuses was decoded");
  if (whole.bytes != *reference.bytes) Fail("the frames differ from zstd's own decoding");
  if (reference.bytes->empty()) return;
  ExpansionBounds bounds;
  bounds.whole = true;
  bounds.expandedLength = static_cast<int64_t>(reference.bytes->size()) - 1;
  const Decoded held = ReadAll(in, size, bounds);
  if (held.bytes.size() > reference.bytes->size() - 1) Fail("a byte past the recorded length was handed on");
  if (held.outcome.code != kExpandDamaged) Fail("a stream past its recorded length was not damaged");
}

}  // namespace
}  // namespace kx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kx::fuzz::Check(data, size);
  return 0;
}
