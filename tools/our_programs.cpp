#include "tools/our_programs.h"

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

std::string OursInWords(const std::string& path) {
  File file = File::OpenRead(path);
  if (ReadBytesAt(file, 0, 2) != "MZ") return "";
  const StubVersion version = ReadStubVersion(file);
  const std::string stub = StubVersionText(version);
  if (LocatePayloadEnd(file) != kNotFound) return "an installer built by kxbuild (stub: " + stub + ")";
  if (IsInstallerStub(version)) return "this product's installer stub (" + stub + ")";
  return "";
}

}  // namespace kx::tools
