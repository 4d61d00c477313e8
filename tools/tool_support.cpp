#include "tools/tool_support.h"

#include <cctype>
#include <fstream>
#include <vector>

#include "platform/file_io.h"

namespace kx::tools {

namespace {
constexpr size_t kChunk = 64 * 1024;
}  // namespace

void Refuse(const std::filesystem::path& file, const std::string& reason) {
  throw Error(file.string() + ": " + reason);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void PourFile(const std::filesystem::path& path, ByteSink& out,
              std::optional<uint64_t> expectedSize) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Refuse(path, "cannot be read");
  std::vector<char> chunk(kChunk);
  uint64_t done = 0;
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto n = static_cast<size_t>(in.gcount());
    if (n == 0) break;
    done += n;
    if (expectedSize && done > *expectedSize) break;
    out.Write(chunk.data(), n);
  }
  if (in.bad()) Refuse(path, "cannot be read");
  if (expectedSize && done != *expectedSize) Refuse(path, "changed size while it was being packed");
}

}  // namespace kx::tools
