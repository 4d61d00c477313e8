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

// `written` is told of each file as WriteTar tells.
void WriteFolderPack(const std::vector<TarEntry>& entries, const CodecChoice& codec,
                     BuildProgress& progress, ByteSink& out, const FileWritten& written = nullptr);
// `size`: the file's length when it was planned; a file that changed since is refused.
void WriteFilePack(const std::filesystem::path& path, uint64_t size, BuildProgress& progress,
                   ByteSink& out);

}  // namespace kx::tools
