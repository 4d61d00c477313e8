// The installer's part of a winget manifest: what winget cannot know of an
// "exe" installer by itself (its switches, and what each of its own exit
// codes means), with the file's hash.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kx::tools {

struct WingetReturnCode {
  uint32_t code;
  std::string_view response;  // winget's ReturnResponse
  std::string_view words;     // what the code says, for the manifest's reader
};

// Every exit code of the installer's own, then the codes setup programs
// commonly end with ("--wait" passes them on), each with winget's nearest
// response.
std::vector<WingetReturnCode> WingetReturnCodes();

// Prints the fragment, YAML, for the installer at `path`: an entry of an
// installer manifest's "Installers" list, its hash taken of the file as it is
// (so after signing). Raises kx::Error for a file that is no installer.
int PrintWingetManifest(const std::string& path, std::ostream& out);

}  // namespace kx::tools
