// Writing a directory as a tar archive that the installer's reader takes:
// ustar headers whose fields all fit the older 345-byte layout (names of at
// most 100 bytes, no prefix field), "./" first like GNU tar, directories with
// a trailing "/", entries sorted, times, owners and modes fixed so the same
// tree always gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/byte_sink.h"

namespace kx::tools {

constexpr size_t kTarNameWidth = 100;

struct TarEntry {
  std::string name;              // as stored: "./", "./docs/", "./docs/a.txt"
  std::filesystem::path source;  // the file or directory on disk
  bool isDirectory = false;
  uint64_t size = 0;  // data bytes; 0 for directories
};

// The entries of `dir`, in archive order. Raises kx::Error naming the first
// file the installer could not extract as written: a name longer than
// kTarNameWidth, a name the installer would skip, a link or special file.
std::vector<TarEntry> CollectTarEntries(const std::filesystem::path& dir);

// One 512-byte header block with its checksum.
std::array<char, 512> TarHeader(const TarEntry& entry);

// The size of the tar stream WriteTar makes of `entries`, and where each
// file's data (with its filler) ends in it.
struct TarLayout {
  uint64_t size = 0;
  std::vector<uint64_t> fileEnds;
};
TarLayout LayoutOf(const std::vector<TarEntry>& entries);

// Headers, data, filler and the two closing zero blocks. Raises kx::Error
// when a file cannot be read or changed size since it was collected.
void WriteTar(const std::vector<TarEntry>& entries, ByteSink& out);

}  // namespace kx::tools
