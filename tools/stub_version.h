// The version information a stub carries in its resources, as Windows shows
// it in the file's properties: read from the installer's program image so
// that list and verify can say which stub an installer was built with, and
// what a release stamp put there (tools/release_stamp.h).
#pragma once

#include <optional>
#include <string>

#include "platform/file_io.h"
#include "tools/resource_tree.h"

namespace kx::tools {

// The strings a stamp keeps of the stub it stamped, beside the release's
// own: the stub's product and version, and what the stamp set.
constexpr char16_t kStubIdentityKey[] = u"KxStub";
constexpr char16_t kStampKey[] = u"KxStamp";

struct StubVersion {
  bool found = false;  // false: the image holds no readable version resource
  std::string productName;
  std::string productVersion;
  std::string fileVersion;
  std::string companyName;
  std::string fileDescription;
  std::string internalName;  // the stub's mark (KX_STUB_INTERNAL_NAME)
  std::string stubIdentity;  // a stamped stub's own "Calderion 6.0.1.0 (Norvelcast)"
  std::string stamped;       // what a stamp set: "product version, icon"
};

// The image's resources, read from its file: nothing for an image without
// them, or with malformed ones.
std::optional<ResourceNode> ReadImageResources(File& file);

// Reads the first version resource of a PE32 image. Anything malformed or
// missing gives found == false; nothing is raised.
StubVersion ReadStubVersion(File& file);
StubVersion VersionOf(const ResourceNode& resources);

// "Calderion 6.0.1.0 (Norvelcast)", or a note that there is none; for a
// stamped stub, the stub's own.
std::string StubVersionText(const StubVersion& version);

}  // namespace kx::tools
