// GunzipFile on arbitrary input: damaged, truncated or not gzip at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/gunzip.h"
#include "platform/file_io.h"
#include "fuzz/scratch_box.h"

namespace kx::fuzz {
namespace {

const ScratchBox& Box() {
  static const ScratchBox box("gunzip", "box", "work");
  return box;
}

bool HasGzipMagic(const uint8_t* data, size_t size) {
  return size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

}  // namespace
}  // namespace kx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kx::fuzz;
  const std::string source = Box().Work() + "/in.sgz";
  const std::string target = Box().Work() + "/out";
  WriteInput(source, data, size);
  // A whole expansion leaves its target; a damaged stream leaves none.
  const int32_t result = kx::GunzipFile(KxPath(source), KxPath(target));
  if (result == kx::kGunzipDamaged) {
    if (kx::FileExists(KxPath(target))) Fail("a damaged stream left a target behind");
  } else if (result != kx::kGunzipOk) {
    Fail("GunzipFile gave code " + std::to_string(result));
  } else {
    const std::string out = ReadBack(target);
    if (!HasGzipMagic(data, size) && out != std::string(reinterpret_cast<const char*>(data), size))
      Fail("a file that is not gzip was not copied through unchanged");
  }
  Box().CheckConfined("gunzip");
  Box().EmptyWork();
  return 0;
}
