// The program's own command-line switches.
#pragma once

#include <string>
#include <vector>

namespace kx {

struct TSwitches {
  bool noDelete = false;  // "--nodelete": show the work directory's path
  bool debug = false;     // "--debug": read the packs from test\autoinstall.exe
};

// Each switch is a whole argument, compared exactly and case-sensitively.
TSwitches ParseSwitches(const std::vector<std::string>& arguments);

}  // namespace kx
