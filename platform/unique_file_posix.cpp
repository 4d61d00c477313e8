/*
 * Makes an empty file under a fresh name through mkstemp, which creates the name exclusively, then
 * closes it at once.
 */
#include <stdlib.h>
#include <unistd.h>

#include "platform/unique_file.h"

namespace kx {

std::string CreateUniqueFile(const std::string& base) {
  std::string name = base + "XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) return "";
  close(fd);
  return name;
}

}  // namespace kx
