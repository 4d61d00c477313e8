#include "core/remove_in_steps.h"

#include "platform/file_io.h"
#include "platform/truncate_file.h"

namespace kx {

namespace {

// Measured under Wine on a 550 MB file: cuts of 64 MiB took at most 40 ms
// each and about as long in all as the removal in one go.
constexpr int64_t kCutStep = 64 * 1024 * 1024;

int64_t SizeOf(const std::string& path) {
  File f = File::OpenRead(path);
  return f.IsOpen() ? f.Size() : -1;
}

}  // namespace

bool RemoveFileInSteps(const std::string& path, TProgress* progress) {
  if (progress) {
    for (int64_t size = SizeOf(path) - kCutStep; size > 0; size -= kCutStep) {
      if (!TruncateFile(path, size)) break;  // the removal below still decides
      progress->Step(1, 1);
    }
  }
  return RemoveFile(path);
}

}  // namespace kx
