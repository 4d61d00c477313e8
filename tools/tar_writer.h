// Writing a directory as a tar archive that the installer's reader takes:
// ustar headers whose fields all fit the older 345-byte layout (no prefix
// field), "./" first like GNU tar, directories with a trailing "/", entries
// sorted, times, owners and modes fixed so the same tree always gives the
// same bytes. A name that is not plain ASCII or longer than 100 bytes, and a
// size past the octal field's 8 GiB, go into a pax extended header before
// the entry ("path" in UTF-8, "size"), with an ASCII stand-in in the old
// name field; other entries are written exactly as before.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/link_probe.h"
#include "tools/byte_sink.h"

namespace kx::tools {

constexpr size_t kTarNameWidth = 100;

struct TarEntry {
  std::string name;              // as stored: "./", "./docs/", "./docs/a.txt"
  std::filesystem::path source;  // the file or directory on disk
  bool isDirectory = false;
  uint64_t size = 0;  // data bytes; 0 for directories
};

// The most the size field holds in octal: 11 digits.
constexpr uint64_t kTarOctalSizeLimit = 077777777777;

// The entries of `dir`, in archive order. A link (`links` tells which: on
// Windows every reparse point) to a file inside `dir` is stored as that
// file's bytes. Raises kx::Error naming the first file the installer could
// not extract as written: a name the installer would refuse, a link that
// leads outside `dir`, nowhere or to a folder, a special file.
std::vector<TarEntry> CollectTarEntries(const std::filesystem::path& dir,
                                        const LinkProbe& links = SystemLinks());

// One 512-byte header block with its checksum.
std::array<char, 512> TarHeader(const TarEntry& entry);
// The pax records the entry needs ("path", "size"); empty when its header
// holds it all.
std::string PaxRecordsFor(const TarEntry& entry);

// The size of the tar stream WriteTar makes of `entries`, and where each
// file's data (with its filler) ends in it.
struct TarLayout {
  uint64_t size = 0;
  std::vector<uint64_t> fileEnds;
};
TarLayout LayoutOf(const std::vector<TarEntry>& entries);

// Told of each file once its data is written, with the first bytes of it
// (up to kFileHeadBytes): what it is can be judged without reading it again.
constexpr size_t kFileHeadBytes = 2;
using FileWritten = std::function<void(const TarEntry& entry, std::string_view head)>;

// Headers, data, filler and the two closing zero blocks. Raises kx::Error
// when a file cannot be read or changed size since it was collected.
void WriteTar(const std::vector<TarEntry>& entries, ByteSink& out,
              const FileWritten& written = nullptr);

}  // namespace kx::tools
