#include <stdlib.h>

#include "platform/file_io.h"
#include "platform/temp_dir.h"

namespace kx {

std::string CreateFreshTempDirectory(const std::string& prefix) {
  const char* tmp = getenv("TMPDIR");
  const std::string folder = tmp && *tmp ? tmp : "/tmp";
  if (!CreateDirectories(folder))
    throw TempFolderUnusable("Cannot create the temp folder \"" + folder + "\". " + LastErrorText());
  std::string pattern = folder + "/" + prefix + "XXXXXX";
  if (!mkdtemp(pattern.data()))
    throw Error("Cannot create a folder in the temp folder \"" + folder + "\". " + LastErrorText());
  return pattern;
}

}  // namespace kx
