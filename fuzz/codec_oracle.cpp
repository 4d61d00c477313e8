/*
 * Runs an expansion function on one fuzz input and judges the result against a reference decoding.
 * Each target name gets one scratch box, made on first use and kept for the process. The input is
 * written into the box's work directory, expanded, and the outcome compared with the reference.
 * Only a byte-exact match goes on to two more runs under length bounds. Afterwards the box is
 * checked for stray entries and emptied for the next input.
 */
#include "fuzz/codec_oracle.h"

#include <map>
#include <memory>

#include "archive/stream_expand.h"
#include "fuzz/scratch_box.h"
#include "platform/file_io.h"

namespace kx::fuzz {

namespace {

const ScratchBox& BoxFor(const char* target) {
  // Keyed by target name, so every call for the same target reuses one directory.
  static std::map<std::string, std::unique_ptr<ScratchBox>> boxes;
  auto& box = boxes[target];
  if (!box) box = std::make_unique<ScratchBox>(target, "box", "work");
  return *box;
}

// A whole stream held to its own length expands as before; held to one
// byte less, it is damaged and leaves nothing.
void CheckBounds(const ScratchBox& box, ExpandFn expand, const std::string& source, size_t length) {
  const std::string out = box.Work() + "/bounded";
  ExpansionBounds bounds;
  bounds.whole = true;
  bounds.expandedLength = static_cast<int64_t>(length);
  if (expand(KxPath(source), KxPath(out), BuildExpansionSettings(), nullptr, bounds) != kExpandOk)
    Fail("a whole stream held to its own length was refused");
  // An empty stream has no shorter bound to try.
  if (length == 0) return;
  bounds.expandedLength = static_cast<int64_t>(length) - 1;
  // The first run's target is removed so that the check after the second run sees only what that
  // run left.
  RemoveFile(KxPath(out));
  if (expand(KxPath(source), KxPath(out), BuildExpansionSettings(), nullptr, bounds) !=
      kExpandDamaged)
    Fail("a stream one byte longer than its bound was not damaged");
  if (FileExists(KxPath(out))) Fail("a stream past its bound left a target behind");
}

}  // namespace

void CheckExpansion(const char* target, ExpandFn expand, const Reference& reference,
                    const uint8_t* data, size_t size) {
  if (reference.tooBig) return;
  const ScratchBox& box = BoxFor(target);
  const std::string source = box.Work() + "/in";
  const std::string out = box.Work() + "/out";
  WriteInput(source, data, size);
  const int32_t result = expand(KxPath(source), KxPath(out), BuildExpansionSettings(), nullptr, {});
  // A refusal passes whether or not the reference decoded the input; only a leftover target fails
  // it.
  if (result == kExpandDamaged || result == kExpandTooLarge) {
    if (FileExists(KxPath(out))) Fail("a refused stream left a target behind");
  } else if (result != kExpandOk) {
    Fail("the expansion gave code " + std::to_string(result));
  } else if (!reference.bytes) {
    Fail("a stream the codec library refuses was expanded");
  } else if (ReadBack(out) != *reference.bytes) {
    Fail("the target differs from the codec library's own expansion");
  } else {
    CheckBounds(box, expand, source, reference.bytes->size());
  }
  box.CheckConfined(target);
  box.EmptyWork();
}

}  // namespace kx::fuzz
