/*
 * Reads /proc/self/exe into a buffer doubled from 256 until readlink leaves room, since readlink
 * neither terminates nor reports a cut.
 */
#include <unistd.h>

#include <string>

#include "platform/program.h"

namespace kx {

std::string ProgramPath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
    if (n <= 0) return std::string();
    if (static_cast<size_t>(n) < path.size()) return path.substr(0, static_cast<size_t>(n));
    path.resize(path.size() * 2);  // cut short: a long path
  }
}

}  // namespace kx
