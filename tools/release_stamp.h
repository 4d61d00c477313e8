// A release's own stamp on its installer: the version, names and icon
// Windows shows in the file's properties, written into the stub's version
// information and icon resources before the payload follows it. Everything
// else of the stub stays byte for byte (tools/image_resources.h). The
// version information keeps the stub's own product and version, and what
// was stamped, under keys of its own (tools/stub_version.h), for list and
// verify.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_io.h"
#include "tools/version_block.h"

namespace kx::tools {

struct ReleaseStamp {
  std::string productVersion;  // "X.Y.Z.W": file and product version
  std::string productName;
  std::string company;
  std::string description;
  std::filesystem::path icon;  // an icon file (.ico)

  bool Any() const {
    return !productVersion.empty() || !productName.empty() || !company.empty() ||
           !description.empty() || !icon.empty();
  }
};

// Four whole numbers from 0 to 65535 with dots between; nothing otherwise.
std::optional<VersionNumbers> ParseVersionNumbers(const std::string& text);
// Why a text does not do for the version information; empty when it does.
std::string StampTextProblem(const std::string& text);

// The stub with the stamp in its resources; the stub itself when nothing is
// stamped. Raises kx::Error naming the stub or the icon file.
std::string StampStub(const std::string& stub, const ReleaseStamp& stamp,
                      const std::string& stubPath);

// What an installer's stub was stamped with, in a line: "product version
// 2.3.4.5, product name \"Acme Tool\", icon of 16, 32 and 256 pixels", or
// that it carries the stub's own.
std::string StampText(File& installer);

}  // namespace kx::tools
