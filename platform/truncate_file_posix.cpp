/*
 * Cuts a file to a given length with truncate on its native path. Any failure gives false.
 */
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/truncate_file.h"

namespace kx {

bool TruncateFile(const std::string& path, int64_t size) {
  return ::truncate(NativePath(path).c_str(), static_cast<off_t>(size)) == 0;
}

}  // namespace kx
