// Writing an installer: the stub's bytes, then one pack per item, each framed
// by the start marker, the separator byte, its name line and an end marker.
// Everything the stub would trip over is refused before the output exists.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/codec_writer.h"
#include "tools/release_stamp.h"

namespace kx::tools {

struct PackItem {
  std::string name;            // the pack name, a plain file name
  std::filesystem::path path;  // the file, or the folder packed as a gzip-compressed tar
  bool isFolder = false;
};

// "NAME=PATH", or a PATH whose pack name is its file name, or "<folder>.stz"
// for a folder (".szt" or ".sxt" with `folderExtension`). An item that names
// an existing path as a whole is a path, even when it holds "=". UTF-8, as
// every argument.
PackItem ParseItem(const std::string& item, const std::string& folderExtension = ".stz");

// Empty when the installer takes `name` unchanged as a file in its work
// directory; otherwise why it would not.
std::string PackNameProblem(const std::string& name);

struct BuildRequest {
  std::filesystem::path stub;
  std::filesystem::path output;
  std::vector<std::string> items;
  // The integrity record first in the payload; without it the payload is
  // the plain pack format, byte for byte.
  bool record = true;
  // An installer that would not start setup.exe is meant: a warning, not
  // a refusal.
  bool withoutSetup = false;
  // Two items that deliver the same file are meant: a warning each, not a
  // refusal.
  bool allowOverlap = false;
  CodecChoice codec;                // for folders
  ReleaseStamp stamp;               // the release's version, names and icon
  std::ostream* progress = nullptr;  // the live progress line, on a terminal only
};

struct BuildSummary {
  size_t packs = 0;
  uint64_t packedBytes = 0;     // the packs' data before compression
  uint64_t packDataBytes = 0;   // the packs' data as stored
  uint64_t installerBytes = 0;  // the whole output
  std::vector<std::string> warnings;  // what the installer will do that may not be meant
};

// Raises kx::Error naming the file and the reason; the output is then left
// as it was (it is written under a temporary name and renamed at the end).
// Every compressed file given is expanded once on trial through the
// installer's own code, and the build ends with the check `verify` ends
// with: the installer must start setup.exe.
BuildSummary BuildInstaller(const BuildRequest& request);

}  // namespace kx::tools
