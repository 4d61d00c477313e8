#include "core/switches.h"

namespace kx {

TSwitches ParseSwitches(const std::vector<std::string>& arguments) {
  TSwitches s;
  for (const std::string& a : arguments) {
    if (a == "--nodelete") s.noDelete = true;
    if (a == "--debug") s.debug = true;
  }
  return s;
}

}  // namespace kx
