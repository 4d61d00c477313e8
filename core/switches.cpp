#include "core/switches.h"

#include <string_view>

namespace kx {

namespace {

constexpr std::string_view kLogSwitch = "--log=";
constexpr std::string_view kWorkFolderSwitch = "--workdir=";

// The name after `prefix` when `argument` begins with it and `value` has
// none yet: the first switch that names something counts.
void TakeName(const std::string& argument, std::string_view prefix, std::string& value) {
  if (value.empty() && argument.compare(0, prefix.size(), prefix) == 0) value = argument.substr(prefix.size());
}

}  // namespace

TSwitches ParseSwitches(const std::vector<std::string>& arguments) {
  TSwitches s;
  for (const std::string& a : arguments) {
    if (a == "--nodelete") s.noDelete = true;
    if (a == "--debug") s.debug = true;
    if (a == "--wait") s.wait = true;
    if (a == "--quiet") s.quiet = true;
    TakeName(a, kLogSwitch, s.logFile);
    TakeName(a, kWorkFolderSwitch, s.workFolder);
  }
  return s;
}

}  // namespace kx
