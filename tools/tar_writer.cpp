#include "tools/tar_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/file_io.h"
#include "platform/safe_path.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBlock = 512;
// The installer's offsets are 32-bit: no file inside it can be this large.
constexpr uint64_t kMaxFileSize = 0x7FFFFFFF;

void CheckEntryName(const fs::path& file, const std::string& component, const std::string& name) {
  if (component.find('\\') != std::string::npos)
    Refuse(file, "the name holds a backslash, which the installer reads as a folder delimiter");
  if (!IsSafeRelativeName(component))
    Refuse(file, "the installer would refuse the name \"" + component +
                     "\" (control bytes, one of :*?\"<>|, a trailing dot or blank, or a device "
                     "name)");
  if (name.size() > kTarNameWidth)
    Refuse(file, "the tar entry name is " + std::to_string(name.size()) + " bytes long; at most " +
                     std::to_string(kTarNameWidth) + " fit the tar header");
}

struct Child {
  std::string name;
  fs::path path;
};

std::vector<Child> SortedChildren(const fs::path& dir) {
  std::vector<Child> children;
  for (const auto& e : fs::directory_iterator(dir))
    children.push_back({e.path().filename().string(), e.path()});
  std::sort(children.begin(), children.end(),
            [](const Child& a, const Child& b) { return a.name < b.name; });
  // Windows folds case: two such names would land on one file.
  std::set<std::string> seen;
  for (const Child& c : children)
    if (!seen.insert(Lower(c.name)).second)
      Refuse(c.path,
             "another name in its folder differs only in case; on Windows one would "
             "overwrite the other");
  return children;
}

void Collect(const fs::path& dir, const std::string& prefix, std::vector<TarEntry>& out) {
  for (const Child& c : SortedChildren(dir)) {
    const fs::file_status st = fs::symlink_status(c.path);
    if (fs::is_directory(st)) {
      const std::string name = prefix + c.name + "/";
      CheckEntryName(c.path, c.name, name);
      out.push_back({name, c.path, true, 0});
      Collect(c.path, name, out);
    } else if (fs::is_regular_file(st)) {
      const std::string name = prefix + c.name;
      CheckEntryName(c.path, c.name, name);
      const uint64_t size = fs::file_size(c.path);
      if (size > kMaxFileSize) Refuse(c.path, "larger than an installer can hold (2 GiB)");
      out.push_back({name, c.path, false, size});
    } else {
      Refuse(c.path,
             "not a plain file or folder; the installer would extract links and special "
             "files as empty files");
    }
  }
}

// An octal number in `width` bytes: digits, then a NUL, as GNU tar writes it.
void PutOctal(char* field, size_t width, uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llo", static_cast<int>(width - 1),
                static_cast<unsigned long long>(value));
  std::memcpy(field, text, width - 1);
  field[width - 1] = '\0';
}

// The zero filler after `size` data bytes, up to the next whole block.
size_t FillerAfter(uint64_t size) { return static_cast<size_t>((kBlock - size % kBlock) % kBlock); }

// The archive ends in two zero blocks.
constexpr size_t kEndBytes = 2 * kBlock;

void WriteFileData(const TarEntry& entry, ByteSink& out) {
  PourFile(entry.source, out, entry.size);
  static const char kZeros[kBlock] = {};
  out.Write(kZeros, FillerAfter(entry.size));
}

}  // namespace

std::vector<TarEntry> CollectTarEntries(const fs::path& dir) {
  if (!fs::is_directory(dir)) Refuse(dir, "not a folder");
  std::vector<TarEntry> entries{{"./", dir, true, 0}};
  try {
    Collect(dir, "./", entries);
  } catch (const fs::filesystem_error& e) {
    Refuse(e.path1(), e.code().message());
  }
  return entries;
}

std::array<char, 512> TarHeader(const TarEntry& entry) {
  std::array<char, 512> h{};
  std::memcpy(h.data(), entry.name.data(), std::min(entry.name.size(), kTarNameWidth));
  PutOctal(&h[100], 8, entry.isDirectory ? 0755 : 0644);
  PutOctal(&h[108], 8, 0);  // owner id
  PutOctal(&h[116], 8, 0);  // group id
  PutOctal(&h[124], 12, entry.size);
  PutOctal(&h[136], 12, 0);  // modification time: fixed, for reproducible output
  std::memset(&h[148], ' ', 8);
  h[156] = entry.isDirectory ? '5' : '0';
  std::memcpy(&h[257],
              "ustar\0"
              "00",
              8);
  PutOctal(&h[329], 8, 0);  // device major
  PutOctal(&h[337], 8, 0);  // device minor
  // Bytes past 345 are zero, so this whole-block sum is also the sum over the
  // 345 bytes the installer's reader checks.
  unsigned sum = 0;
  for (char c : h) sum += static_cast<unsigned char>(c);
  std::snprintf(&h[148], 7, "%06o", sum);
  h[154] = '\0';
  h[155] = ' ';
  return h;
}

TarLayout LayoutOf(const std::vector<TarEntry>& entries) {
  TarLayout layout;
  for (const TarEntry& e : entries) {
    layout.size += kBlock;
    if (e.isDirectory) continue;
    layout.size += e.size + FillerAfter(e.size);
    layout.fileEnds.push_back(layout.size);
  }
  layout.size += kEndBytes;
  return layout;
}

void WriteTar(const std::vector<TarEntry>& entries, ByteSink& out) {
  for (const TarEntry& entry : entries) {
    const std::array<char, 512> header = TarHeader(entry);
    out.Write(header.data(), header.size());
    if (!entry.isDirectory) WriteFileData(entry, out);
  }
  static const char kEnd[kEndBytes] = {};
  out.Write(kEnd, sizeof kEnd);
}

}  // namespace kx::tools
