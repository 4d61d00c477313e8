/*
 * POSIX answers for LinkProbe: lstat checks the path itself, and realpath follows every link to an
 * absolute path.
 */
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "platform/link_probe.h"

namespace kx {

bool LinkProbe::IsLink(const std::string& path) const {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string LinkProbe::FinalPath(const std::string& path) const {
  char resolved[PATH_MAX];
  // realpath fails, giving empty, when any component is missing.
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

const LinkProbe& SystemLinks() {
  static const LinkProbe probe;
  return probe;
}

}  // namespace kx
