// The program's own command-line switches.
#pragma once

#include <string>
#include <vector>

namespace kx {

struct TSwitches {
  bool noDelete = false;   // "--nodelete": show the work directory's path, and keep it
  bool debug = false;      // "--debug": read the packs from test\autoinstall.exe
  bool wait = false;       // "--wait": wait for setup.exe, exit with its exit code
  bool quiet = false;      // "--quiet": no window, no message box
  std::string logFile;     // "--log=FILE": the file named; empty without the switch
  std::string workFolder;  // "--workdir=DIR": the folder named; empty without the switch
};

// Each switch is a whole argument, compared exactly and case-sensitively;
// "--log=" and "--workdir=" are a whole argument's beginning, and what
// follows names the file or folder (an empty name is no switch; the first
// that names one counts). A switch's later occurrences change nothing.
TSwitches ParseSwitches(const std::vector<std::string>& arguments);

}  // namespace kx
