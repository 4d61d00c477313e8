// kxbuild: builds installers from a stub and packs, and lists, extracts and
// verifies them through the installer's own payload code.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "core/pack_record.h"
#include "i18n/product_settings.h"
#include "platform/file_io.h"
#ifdef _WIN32
#include "platform/program.h"
#endif
#include "tools/build_summary.h"
#include "tools/command_line.h"
#include "tools/installer_reader.h"
#include "tools/installer_writer.h"
#include "tools/stub_location.h"
#include "tools/winget_manifest.h"

namespace {

constexpr int kUsageError = 2;

// The arguments as UTF-8, as the platform layer takes paths: on Windows
// from the wide command line, since the ANSI one loses every character
// outside the code page and spells the rest in it.
std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef _WIN32
  std::vector<std::string> wide = kx::ProgramArguments();
  if (wide.size() == args.size()) return wide;
#endif
  return args;
}

int Build(kx::tools::BuildRequest& request, const std::string& language) {
  // The live line only where a person watches; logs and pipes stay clean.
  if (isatty(STDERR_FILENO)) request.progress = &std::cerr;
  const kx::tools::StubChoice stub = kx::tools::ChooseStub(request.stub, language);
  request.stub = stub.path;
  const kx::tools::BuildSummary summary = kx::tools::BuildInstaller(request);
  for (const std::string& warning : summary.warnings) std::cerr << "kxbuild: " << warning << "\n";
  std::cout << kx::tools::SummaryLine(request.output.string(), summary) << ", stub "
            << stub.path.string() << " (" << stub.origin << ")\n";
  return 0;
}

int Run(kx::tools::CommandLine& c) {
  const std::vector<std::string>& names = c.operands;
  if (c.command == "help") {
    // Asked for, the usage is the answer, not an error.
    std::cout << kx::tools::UsageText() << kx::tools::ShippedStubText() << "\n";
    return 0;
  }
  if (c.command == "version") {
    std::cout << "kxbuild " << KX_VERSION_TEXT << " (integrity record format "
              << kx::kPackRecordVersion << ")\n"
              << kx::tools::ShippedStubText() << "\n";
    return 0;
  }
  if (c.command == "build") return Build(c.build, c.language);
  if (c.command == "manifest") return kx::tools::PrintWingetManifest(names[0], std::cout);
  if (c.command == "extract")
    return kx::tools::ExtractInstaller(names[0], names[1], {c.expand, c.overwrite}, std::cout);
  if (c.command == "list") return kx::tools::ListInstaller(names[0], std::cout);
  return kx::tools::VerifyInstaller(names[0], std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  kx::tools::CommandLine command;
  try {
    command = kx::tools::ParseCommandLine(Arguments(argc, argv));
  } catch (const kx::tools::UsageError& e) {
    std::cerr << "kxbuild: " << e.what() << "\n" << e.hint() << "\n";
    return kUsageError;
  }
  try {
    return Run(command);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "kxbuild: " << e.what() << "\n";
    return 1;
  }
}
