#include "fuzz/codec_oracle.h"

#include <map>
#include <memory>

#include "archive/stream_expand.h"
#include "fuzz/scratch_box.h"
#include "platform/file_io.h"

namespace kx::fuzz {

namespace {

const ScratchBox& BoxFor(const char* target) {
  static std::map<std::string, std::unique_ptr<ScratchBox>> boxes;
  auto& box = boxes[target];
  if (!box) box = std::make_unique<ScratchBox>(target, "box", "work");
  return *box;
}

}  // namespace

void CheckExpansion(const char* target, ExpandFn expand, const Reference& reference,
                    const uint8_t* data, size_t size) {
  if (reference.tooBig) return;
  const ScratchBox& box = BoxFor(target);
  const std::string source = box.Work() + "/in";
  const std::string out = box.Work() + "/out";
  WriteInput(source, data, size);
  const int32_t result = expand(KxPath(source), KxPath(out), BuildGunzipSettings(), nullptr);
  if (result == kGunzipDamaged || result == kExpandTooLarge) {
    if (FileExists(KxPath(out))) Fail("a refused stream left a target behind");
  } else if (result != kGunzipOk) {
    Fail("the expansion gave code " + std::to_string(result));
  } else if (!reference.bytes) {
    Fail("a stream the codec library refuses was expanded");
  } else if (ReadBack(out) != *reference.bytes) {
    Fail("the target differs from the codec library's own expansion");
  }
  box.CheckConfined(target);
  box.EmptyWork();
}

}  // namespace kx::fuzz
