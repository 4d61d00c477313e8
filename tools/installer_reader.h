// Reading an installer the way its stub does, through the same core code:
// the list, extract and verify commands of the builder tool.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/pack_record_check.h"
#include "core/pack_table.h"
#include "platform/file_io.h"

namespace kx::tools {

struct InstallerPacks {
  int64_t payloadEnd = kNotFound;
  std::vector<TExtraPack> packs;  // without the integrity record's pack
  TPackRecordCheck record;        // its names and lengths checked already
};

// The pack table as the stub builds it. Raises kx::Error when the stub would
// report a damaged download: no payload end, a damaged payload, no packs, an
// integrity record that does not name the packs found.
InstallerPacks ReadInstallerPacks(File& file, const std::string& path);

// Each returns the process exit code; failures raise kx::Error.
int ListInstaller(const std::string& path, std::ostream& out);

struct ExtractChoice {
  // Also expands every expanded kind (core/pack_dispatch.h) as the
  // installer does, held to the integrity record as the installer holds them.
  bool expand = false;
  // Writes into a folder that is not empty, over files of the same names;
  // without it such a folder is refused before anything is written.
  bool overwrite = false;
};
// Writes the packs into `dir` (created if missing).
int ExtractInstaller(const std::string& path, const std::string& dir, const ExtractChoice& choice,
                     std::ostream& out);
// 0 only when the installer would run: payload end found, pack table sound,
// every pack as its integrity record (if any) says, every compressed pack
// expanding on trial as the installer expands it, no tar entry the
// installer refuses, and setup.exe left in the work directory.
int VerifyInstaller(const std::string& path, std::ostream& out);

}  // namespace kx::tools
