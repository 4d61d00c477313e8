// The version information a stub carries in its resources, as Windows shows
// it in the file's properties: read from the installer's program image so
// that list and verify can say which stub an installer was built with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace kx::tools {

struct StubVersion {
  bool found = false;  // false: the image holds no readable version resource
  std::string productName;
  std::string productVersion;
  std::string fileVersion;
  std::string companyName;
  std::string fileDescription;
  std::string internalName;  // the stub's mark (KX_STUB_INTERNAL_NAME)
};

// Reads the first version resource of a PE32 image. Anything malformed or
// missing gives found == false; nothing is raised.
StubVersion ReadStubVersion(File& file);

// The resource section's bytes, `sectionRva` its address when loaded: the
// walk from the resource directory to the strings, bounds-checked throughout.
StubVersion ParseVersionResource(const std::vector<uint8_t>& section, uint32_t sectionRva);

// "Calderion 6.0.1.0 (Norvelcast)", or a note that there is none.
std::string StubVersionText(const StubVersion& version);

}  // namespace kx::tools
