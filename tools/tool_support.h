// Small pieces the builder's commands share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/byte_sink.h"

namespace kx::tools {

// Raises kx::Error as "<file>: <reason>".
[[noreturn]] void Refuse(const std::filesystem::path& file, const std::string& reason);

// ASCII letters in lower case, the rest as it is: the option tables' names.
std::string Lower(std::string s);

// Streams the file into `out` in 64 KiB pieces. With `expectedSize`, a file
// of another length is refused: it changed while it was being packed.
void PourFile(const std::filesystem::path& path, ByteSink& out,
              std::optional<uint64_t> expectedSize = std::nullopt);
// The file's bytes from offset `from` on.
void PourFileFrom(const std::filesystem::path& path, uint64_t from, ByteSink& out);

}  // namespace kx::tools
