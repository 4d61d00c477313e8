// kxbuild: builds installers from a stub and packs, and lists, extracts and
// verifies them through the installer's own payload code.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "tools/installer_reader.h"
#include "tools/installer_writer.h"

namespace {

constexpr int kUsageError = 2;

const char kUsage[] =
    "usage:\n"
    "  kxbuild build --stub STUB.exe -o OUT.exe [--no-record] ITEM...\n"
    "      ITEM: a folder (packed as \"<folder>.stz\"), a file (packed under its name),\n"
    "            or NAME=PATH; packs follow in the order given\n"
    "      --no-record: no integrity record before the packs (the plain pack format)\n"
    "  kxbuild list INSTALLER\n"
    "  kxbuild extract INSTALLER DIR [--expand]\n"
    "  kxbuild verify INSTALLER\n";

int Usage() {
  std::cerr << kUsage;
  return kUsageError;
}

int Build(const std::vector<std::string>& args) {
  kx::tools::BuildRequest request;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--stub" && hasValue) {
      request.stub = args[++i];
    } else if (args[i] == "-o" && hasValue) {
      request.output = args[++i];
    } else if (args[i] == "--no-record") {
      request.record = false;
    } else if (args[i] == "--stub" || args[i] == "-o") {
      return Usage();
    } else {
      request.items.push_back(args[i]);
    }
  }
  if (request.stub.empty() || request.output.empty()) return Usage();
  kx::tools::BuildInstaller(request);
  std::cout << "wrote " << request.output.string() << " with " << request.items.size()
            << " packs" << (request.record ? " and an integrity record" : "") << "\n";
  return 0;
}

int Extract(const std::vector<std::string>& args) {
  std::vector<std::string> paths;
  bool expand = false;
  for (const std::string& a : args) {
    if (a == "--expand")
      expand = true;
    else
      paths.push_back(a);
  }
  if (paths.size() != 2) return Usage();
  return kx::tools::ExtractInstaller(paths[0], paths[1], expand, std::cout);
}

int Run(const std::string& command, const std::vector<std::string>& args) {
  if (command == "build") return Build(args);
  if (command == "extract") return Extract(args);
  if (args.size() != 1) return Usage();
  if (command == "list") return kx::tools::ListInstaller(args[0], std::cout);
  if (command == "verify") return kx::tools::VerifyInstaller(args[0], std::cout);
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  try {
    return Run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "kxbuild: " << e.what() << "\n";
    return 1;
  }
}
