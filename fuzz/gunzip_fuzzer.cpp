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

// Under an integrity record, a copy-through is damage, and so is anything
// the reader without one would drop; what the record takes, it takes whole
// and alike, and holds to its length.
void CheckUnderARecord(const std::string& source, int32_t plain, const std::string& plainOut,
                       bool gzipMagic) {
  const std::string target = Box().Work() + "/recorded";
  kx::ExpansionBounds whole;
  whole.whole = true;
  const kx::ExpansionOutcome strict = kx::GunzipFileExplained(
      KxPath(source), KxPath(target), kx::BuildExpansionSettings(), nullptr, whole);
  if (strict.code != kx::kExpandOk) {
    if (strict.code != kx::kExpandDamaged)
      Fail("under a record: code " + std::to_string(strict.code));
    if (kx::FileExists(KxPath(target))) Fail("under a record: a refused stream left a target behind");
    return;
  }
  if (!gzipMagic) Fail("under a record, input that is not gzip was copied through");
  if (plain != kx::kExpandOk || ReadBack(target) != plainOut)
    Fail("under a record, a stream expanded otherwise than without one");
  if (strict.members < 1) Fail("under a record, no member was counted");
  whole.expandedLength = strict.expanded + 1;
  kx::RemoveFile(KxPath(target));
  if (kx::GunzipFile(KxPath(source), KxPath(target), kx::BuildExpansionSettings(), nullptr,
                     whole) != kx::kExpandDamaged)
    Fail("under a record, a stream shorter than its recorded length was not damaged");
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
  std::string out;
  if (result == kx::kExpandDamaged) {
    if (kx::FileExists(KxPath(target))) Fail("a damaged stream left a target behind");
  } else if (result != kx::kExpandOk) {
    Fail("GunzipFile gave code " + std::to_string(result));
  } else {
    out = ReadBack(target);
    if (!HasGzipMagic(data, size) && out != std::string(reinterpret_cast<const char*>(data), size))
      Fail("a file that is not gzip was not copied through unchanged");
  }
  CheckUnderARecord(source, result, out, HasGzipMagic(data, size));
  Box().CheckConfined("gunzip");
  Box().EmptyWork();
  return 0;
}
