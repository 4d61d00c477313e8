// Small pieces the builder's commands share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_io.h"
#include "tools/byte_sink.h"

namespace kx::tools {

// Raises kx::Error as "<file>: <reason>".
[[noreturn]] void Refuse(const std::filesystem::path& file, const std::string& reason);

// ASCII letters only, for option and codec names; file names fold through
// platform/case_fold.h.
std::string Lower(std::string s);

// "1 pack", "2 packs": `n` and the noun, plural unless n is 1 (`plural`
// when the noun does not just take an "s").
std::string Counted(uint64_t n, const std::string& noun, const std::string& plural = "");

// Up to `most` bytes of the file from `offset` on (fewer where it ends);
// empty when it cannot be read.
std::string ReadBytesAt(File& file, int64_t offset, size_t most);
std::string ReadBytesAt(const std::string& path, int64_t offset, size_t most);

// Streams the file into `out` in 64 KiB pieces. With `expectedSize`, a file
// of another length is refused: it changed while it was being packed.
void PourFile(const std::filesystem::path& path, ByteSink& out,
              std::optional<uint64_t> expectedSize = std::nullopt);
// The file's bytes from offset `from` on.
void PourFileFrom(const std::filesystem::path& path, uint64_t from, ByteSink& out);

}  // namespace kx::tools
