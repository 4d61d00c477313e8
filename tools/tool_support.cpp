/*
 * Shared helpers for the tools: Refuse raises kx::Error prefixed with the file's path, and
 * ReadBytesAt returns up to `most` bytes at an offset, giving fewer or "" rather than failing.
 * PourFile and PourFileFrom stream a file in 64 KiB chunks into a ByteSink. When an expected size
 * is given, the file must hold exactly that many bytes.
 */
#include "tools/tool_support.h"

#include <cctype>
#include <fstream>
#include <vector>

#include "platform/file_io.h"

namespace kx::tools {

namespace {

constexpr size_t kChunk = 64 * 1024;

void Pour(const std::filesystem::path& path, std::ifstream& in, ByteSink& out,
          std::optional<uint64_t> expectedSize) {
  if (!in) Refuse(path, "cannot be read");
  std::vector<char> chunk(kChunk);
  uint64_t done = 0;
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto n = static_cast<size_t>(in.gcount());
    if (n == 0) break;
    done += n;
    // A chunk that pushes the count past the expected size is not written, so the sink never gets
    // more than expected. Example: expecting 100 and reading 150 writes nothing of that chunk, and
    // the file is refused below.
    if (expectedSize && done > *expectedSize) break;
    out.Write(chunk.data(), n);
  }
  // bad() is used rather than fail(): reaching end of file also sets failbit, and that only ends
  // the loop.
  if (in.bad()) Refuse(path, "cannot be read");
  if (expectedSize && done != *expectedSize) Refuse(path, "changed size while it was being packed");
}

}  // namespace

void Refuse(const std::filesystem::path& file, const std::string& reason) {
  throw Error(file.string() + ": " + reason);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Counted(uint64_t n, const std::string& noun, const std::string& plural) {
  if (n == 1) return "1 " + noun;
  // Counted(0, "file", "") gives "0 files"; a plural that is given is used as it stands.
  return std::to_string(n) + " " + (plural.empty() ? noun + "s" : plural);
}

std::string ReadBytesAt(File& file, int64_t offset, size_t most) {
  std::string bytes(most, '\0');
  // A closed file or a seek that lands anywhere other than `offset` gives "".
  if (!file.IsOpen() || file.Seek(offset, SeekOrigin::Begin) != offset) return "";
  const int32_t n = file.Read(bytes.data(), static_cast<int32_t>(most));
  // A negative read count is treated as nothing read.
  bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return bytes;
}

std::string ReadBytesAt(const std::string& path, int64_t offset, size_t most) {
  File file = File::OpenRead(path);
  return ReadBytesAt(file, offset, most);
}

void PourFileFrom(const std::filesystem::path& path, uint64_t from, ByteSink& out) {
  std::ifstream in(path, std::ios::binary);
  // A seek that fails is refused as unreadable.
  if (!in.seekg(static_cast<std::streamoff>(from))) Refuse(path, "cannot be read");
  Pour(path, in, out, std::nullopt);
}

void PourFile(const std::filesystem::path& path, ByteSink& out,
              std::optional<uint64_t> expectedSize) {
  std::ifstream in(path, std::ios::binary);
  Pour(path, in, out, expectedSize);
}

}  // namespace kx::tools
