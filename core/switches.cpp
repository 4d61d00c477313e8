#include "core/switches.h"

#include <string_view>

namespace kx {

namespace {

constexpr std::string_view kLogSwitch = "--log=";

}  // namespace

TSwitches ParseSwitches(const std::vector<std::string>& arguments) {
  TSwitches s;
  for (const std::string& a : arguments) {
    if (a == "--nodelete") s.noDelete = true;
    if (a == "--debug") s.debug = true;
    if (a == "--wait") s.wait = true;
    if (a == "--quiet") s.quiet = true;
    if (s.logFile.empty() && a.compare(0, kLogSwitch.size(), kLogSwitch) == 0)
      s.logFile = a.substr(kLogSwitch.size());
  }
  return s;
}

}  // namespace kx
