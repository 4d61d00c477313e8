#include <stdlib.h>

#include "platform/file_io.h"
#include "platform/temp_dir.h"

namespace kx {

std::string CreateFreshTempDirectory(const std::string& prefix) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
  if (!mkdtemp(pattern.data())) throw Error(LastErrorText());
  return pattern;
}

}  // namespace kx
