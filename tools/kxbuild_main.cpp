// kxbuild: builds installers from a stub and packs, and lists, extracts and
// verifies them through the installer's own payload code.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "core/pack_record.h"
#include "i18n/product_settings.h"
#include "platform/file_io.h"
#include "tools/installer_reader.h"
#include "tools/installer_writer.h"
#include "tools/build_summary.h"

namespace {

constexpr int kUsageError = 2;

const char kUsage[] =
    "usage:\n"
    "  kxbuild build --stub STUB.exe -o OUT.exe [--codec gzip|zstd|xz] [--level N]\n"
    "                [--threads N] [--frame-size SIZE] [--no-record] [--without-setup]\n"
    "                ITEM...\n"
    "      ITEM: a folder (packed as a tar in \"<folder>.szt\" with zstd, \".stz\"\n"
    "            with gzip, \".sxt\" with xz), a file (packed under its name), or\n"
    "            NAME=PATH; packs follow in the order given\n"
    "      --codec: default zstd\n"
    "      --level: gzip 1-9 (default 6), zstd 1-19 (default 19), xz 1-9 (default 9)\n"
    "      --threads: zstd and xz use this many cores (default: all); the bytes\n"
    "            never depend on it\n"
    "      --frame-size: zstd frames and xz blocks of SIZE bytes (\"8M\", \"512K\";\n"
    "            default zstd 32M, xz 64M), which the installer decodes side by side\n"
    "      --no-record: no integrity record before the packs (the plain pack format)\n"
    "      --without-setup: the installer is meant not to start setup.exe (a warning\n"
    "            instead of a refusal)\n"
    "      Every compressed file given is expanded once on trial, as the installer\n"
    "      would; the build ends with the check verify ends with.\n"
    "  kxbuild list INSTALLER\n"
    "  kxbuild extract INSTALLER DIR [--expand]\n"
    "  kxbuild verify INSTALLER\n"
    "  kxbuild --help | --version\n";

int Usage() {
  std::cerr << kUsage;
  return kUsageError;
}

// Asked for, the usage is the answer, not an error.
int Help() {
  std::cout << kUsage;
  return 0;
}

// A whole decimal number from `low` up, or -1.
int Number(const std::string& text, int low) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  const int n = std::stoi(text);
  return n >= low ? n : -1;
}

// The codec options; false for a value that does not parse.
bool CodecOption(const std::string& flag, const std::string& value,
                 kx::tools::CodecChoice& choice) {
  if (flag == "--codec") {
    const auto codec = kx::tools::ParseCodec(value);
    if (codec) choice.codec = *codec;
    return codec.has_value();
  }
  if (flag == "--frame-size") {
    choice.frameSize = kx::tools::ParseFrameSize(value);
    return choice.frameSize > 0;
  }
  const int n = Number(value, 1);
  if (flag == "--level") choice.level = n;
  if (flag == "--threads") choice.threads = static_cast<unsigned>(n);
  return n > 0;
}

int Build(const std::vector<std::string>& args) {
  kx::tools::BuildRequest request;
  request.codec.codec = kx::tools::DefaultCodec();
  request.codec.threads = std::max(1u, std::thread::hardware_concurrency());
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    const bool codecFlag = args[i] == "--codec" || args[i] == "--level" || args[i] == "--threads" ||
                           args[i] == "--frame-size";
    if (args[i] == "--stub" && hasValue) {
      request.stub = args[++i];
    } else if (args[i] == "-o" && hasValue) {
      request.output = args[++i];
    } else if (args[i] == "--no-record") {
      request.record = false;
    } else if (args[i] == "--without-setup") {
      request.withoutSetup = true;
    } else if (codecFlag && hasValue) {
      if (!CodecOption(args[i], args[i + 1], request.codec)) return Usage();
      ++i;
    } else if (args[i] == "--stub" || args[i] == "-o" || codecFlag) {
      return Usage();
    } else {
      request.items.push_back(args[i]);
    }
  }
  if (request.stub.empty() || request.output.empty()) return Usage();
  std::string problem = LevelProblem(request.codec.codec, request.codec.level);
  if (problem.empty()) problem = FrameSizeProblem(request.codec.codec, request.codec.frameSize);
  if (!problem.empty()) {
    std::cerr << "kxbuild: " << problem << "\n";
    return kUsageError;
  }
  // The live line only where a person watches; logs and pipes stay clean.
  if (isatty(STDERR_FILENO)) request.progress = &std::cerr;
  const kx::tools::BuildSummary summary = kx::tools::BuildInstaller(request);
  for (const std::string& warning : summary.warnings) std::cerr << "kxbuild: " << warning << "\n";
  std::cout << kx::tools::SummaryLine(request.output.string(), summary) << "\n";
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
  const std::vector<std::string> all(argv + 1, argv + argc);
  if (std::find(all.begin(), all.end(), "--help") != all.end() || all.front() == "-h") return Help();
  if (all.front() == "--version") {
    std::cout << "kxbuild " << KX_VERSION_TEXT << " (integrity record format "
              << kx::kPackRecordVersion << ")\n";
    return 0;
  }
  try {
    return Run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "kxbuild: " << e.what() << "\n";
    return 1;
  }
}
