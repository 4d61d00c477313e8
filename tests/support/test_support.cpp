/*
 * Supplies tests with fixture paths from the KX_FIXTURES environment variable, throwaway
 * directories and whole-file reads and writes through the program's File layer. ScratchDir creates
 * a uniquely named folder under the system temp directory and deletes it with its contents when
 * destroyed. Its operator/ joins names onto it with a backslash. ListTree walks a tree and returns
 * one sorted listing, so a test can compare whole trees as strings.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/file_io.h"

namespace kx::test {

namespace fs = std::filesystem;

std::string FixturePath(const std::string& name) {
  const char* dir = std::getenv("KX_FIXTURES");
  // Throws instead of building a path from a missing variable, so a run without the fixtures fails
  // at once.
  if (!dir) throw std::runtime_error("KX_FIXTURES is not set");
  return std::string(dir) + "\\" + name;
}

ScratchDir::ScratchDir() {
  // The clock count keeps names apart across processes, and the counter keeps them apart within
  // one process when two ScratchDirs start in the same tick.
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const fs::path p = fs::temp_directory_path() /
                     ("kxtest-" + std::to_string(stamp % 1000000007) + "-" +
                      std::to_string(counter++));
  fs::create_directories(p);
  // Trailing delimiters are stripped next, so path() + "\" + name never doubles one.
  path_ = p.u8string();  // paths are UTF-8 inside the program
  while (!path_.empty() && (path_.back() == '\\' || path_.back() == '/')) path_.pop_back();
}

// True when the first prefix.size() bytes of text match prefix, with each byte folded by
// std::tolower.
static bool StartsWithCaseBlind(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Windows keeps a directory that is the current one: step out of it first.
  if (StartsWithCaseBlind(CurrentDir(), path_)) fs::current_path(fs::temp_directory_path(), ec);
  // Errors go to ec and are ignored: an exception leaving the destructor would end the program.
  fs::remove_all(fs::u8path(NativePath(path_)), ec);
}

std::string ScratchDir::operator/(const std::string& relative) const {
  return path_ + "\\" + relative;
}

std::string ReadWholeFile(const std::string& path) {
  File f = File::OpenRead(path);
  if (!f.IsOpen()) throw std::runtime_error("cannot open " + path);
  std::string out;
  char buf[65536];
  // Appends each chunk until Read returns zero or less.
  for (int32_t n; (n = f.Read(buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  return out;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  File f = File::Create(path);
  // Close is checked too, so a failure that appears only when the file closes still throws.
  if (!f.IsOpen() || !f.Write(bytes.data(), static_cast<int32_t>(bytes.size())) || !f.Close())
    throw std::runtime_error("cannot write " + path);
}

std::string ListTree(const std::string& dir) {
  std::vector<std::string> names;
  const fs::path root = fs::u8path(NativePath(dir));
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    // A path such as lib/a.txt becomes lib\a.txt, and the folder itself becomes lib\.
    std::string rel = fs::relative(it->path(), root).generic_u8string();
    std::replace(rel.begin(), rel.end(), '/', '\\');
    if (it->is_directory()) rel += '\\';
    names.push_back(rel);
  }
  // Sorting makes the listing independent of the order the directory iterator yields.
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += n + "\n";
  return out;
}

}  // namespace kx::test
