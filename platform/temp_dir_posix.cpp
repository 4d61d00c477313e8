#include <stdlib.h>

#include "platform/file_io.h"
#include "platform/temp_dir.h"

namespace kx {

namespace {

// mkdtemp makes the directory for its owner alone (mode 0700); empty when it
// could not (errno says why).
std::string FreshDirectoryIn(const std::string& folder, const std::string& prefix) {
  std::string pattern = NativePath(folder) + "/" + prefix + "XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

std::string CreateFreshTempDirectory(const std::string& prefix) {
  const char* tmp = getenv("TMPDIR");
  const std::string folder = tmp && *tmp ? tmp : "/tmp";
  if (!CreateDirectories(folder))
    throw TempFolderUnusable("Cannot create the temp folder \"" + folder + "\". " + LastErrorText());
  const std::string path = FreshDirectoryIn(folder, prefix);
  if (path.empty())
    throw Error("Cannot create a folder in the temp folder \"" + folder + "\". " + LastErrorText());
  return path;
}

std::string CreateFreshDirectoryIn(const std::string& named, const std::string& prefix) {
  std::string folder = named;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  if (!CreateDirectories(folder)) {
    const std::string reason = LastErrorText();
    throw WorkFolderUnusable("Cannot create the folder \"" + folder + "\". " + reason, reason);
  }
  const std::string path = FreshDirectoryIn(folder, prefix);
  if (path.empty()) {
    const std::string reason = LastErrorText();
    throw WorkFolderUnusable("Cannot create a folder in \"" + folder + "\". " + reason, reason);
  }
  // In the program's own form, as the folder was named: "\"-delimited.
  return folder + "\\" + path.substr(path.rfind('/') + 1);
}

}  // namespace kx
