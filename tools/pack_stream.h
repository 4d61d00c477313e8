// The data of one pack as the builder streams it: a folder through the tar
// writer and the chosen compressor, a file as it is, both counted for the
// progress line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/build_progress.h"
#include "tools/byte_sink.h"
#include "tools/codec_writer.h"
#include "tools/tar_writer.h"

namespace kx::tools {

// The size of the tar stream WriteTar makes of `entries`, and where each
// file's data ends in it.
struct TarLayout {
  uint64_t size = 0;
  std::vector<uint64_t> fileEnds;
};
TarLayout LayoutOf(const std::vector<TarEntry>& entries);

void WriteFolderPack(const std::vector<TarEntry>& entries, const CodecChoice& codec,
                     BuildProgress& progress, ByteSink& out);
void WriteFilePack(const std::filesystem::path& path, BuildProgress& progress, ByteSink& out);

}  // namespace kx::tools
