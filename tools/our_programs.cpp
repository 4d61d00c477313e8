#include "tools/our_programs.h"

#include <filesystem>

#include "core/pack_format.h"
#include "core/pack_table.h"
#include "i18n/product_settings.h"
#include "platform/file_io.h"
#include "tools/tool_support.h"

namespace kx::tools {

bool IsInstallerStub(const StubVersion& version) {
  return version.found && version.internalName == KX_STUB_INTERNAL_NAME;
}

std::string ProgramInWords(const StubVersion& version) {
  if (!version.found) return "a Windows program without version information";
  std::string words = StubVersionText(version);
  if (!version.fileDescription.empty()) words += ", \"" + version.fileDescription + "\"";
  return words;
}

// Every file of a folder is asked: the cheap questions first. A payload's
// end is a few bytes' read; the version information is read only of a
// program named as one (a DLL is no stub).
std::string OursInWords(const std::string& path) {
  File file = File::OpenRead(path);
  if (ReadBytesAt(file, 0, 2) != "MZ") return "";
  const bool installer = LocatePayloadEnd(file) != kNotFound;
  if (!installer && Lower(std::filesystem::path(path).extension().string()) != ".exe") return "";
  const StubVersion version = ReadStubVersion(file);
  const std::string stub = StubVersionText(version);
  if (installer) return "an installer built by kxbuild (stub: " + stub + ")";
  if (IsInstallerStub(version)) return "this product's installer stub (" + stub + ")";
  return "";
}

}  // namespace kx::tools
