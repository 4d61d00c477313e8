#include "tools/tar_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/case_fold.h"
#include "platform/file_io.h"
#include "platform/safe_path.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBlock = 512;
void CheckEntryName(const fs::path& file, const std::string& component) {
  if (component.find('\\') != std::string::npos)
    Refuse(file, "the name holds a backslash, which the installer reads as a folder delimiter");
  const std::string reason = UnsafeNameReason(component);
  if (!reason.empty())
    Refuse(file, "the installer would refuse the name \"" + component + "\": " + reason);
}

bool IsPlainAscii(const std::string& name) {
  for (unsigned char c : name)
    if (c >= 0x80) return false;
  return true;
}

bool NeedsPaxPath(const std::string& name) {
  return name.size() > kTarNameWidth || !IsPlainAscii(name);
}

// The old name field of an entry with a pax path: the name with every byte
// past ASCII as "_", cut to the field, a folder still ending in "/".
std::string AsciiStandIn(const std::string& name, bool isDirectory) {
  std::string out;
  for (unsigned char c : name) out += c < 0x80 ? static_cast<char>(c) : '_';
  if (out.size() <= kTarNameWidth) return out;
  out.resize(isDirectory ? kTarNameWidth - 1 : kTarNameWidth);
  if (isDirectory) out += '/';
  return out;
}

// A path as the platform layer takes it: UTF-8, as the system spells it.
std::string SystemText(const fs::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A link in the source folder (on Windows any reparse point: a junction too)
// must lead to a file inside it; it is stored as that file's bytes.
void CheckLink(const fs::path& link, const fs::path& root, const LinkProbe& links) {
  const fs::path target = fs::u8path(links.FinalPath(SystemText(link)));
  if (target.empty()) {
    std::error_code error;
    const fs::path text = fs::read_symlink(link, error);
    Refuse(link, "a symbolic link that leads nowhere" + (error ? "" : " (" + text.string() + ")") +
                     "; the installer can only deliver files");
  }
  const fs::path top = fs::u8path(links.FinalPath(SystemText(root)));
  const auto [topEnd, unused] = std::mismatch(top.begin(), top.end(), target.begin(), target.end());
  (void)unused;
  if (top.empty() || topEnd != top.end())
    Refuse(link, "a symbolic link to " + target.string() +
                     ", outside the folder; the installer can only deliver what is inside it");
  if (!fs::is_regular_file(link))  // followed: what the link leads to
    Refuse(link, "a symbolic link to " + target.string() +
                     ", which is not a plain file; only links to files are stored, as copies");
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
    if (!seen.insert(FoldCase(c.name)).second)
      Refuse(c.path,
             "another name in its folder differs only in case; on Windows one would "
             "overwrite the other");
  return children;
}

void Collect(const fs::path& root, const fs::path& dir, const std::string& prefix,
             const LinkProbe& links, std::vector<TarEntry>& out) {
  for (const Child& c : SortedChildren(dir)) {
    const fs::file_status st = fs::symlink_status(c.path);
    const bool link = links.IsLink(SystemText(c.path));
    if (link || fs::is_regular_file(st)) {
      const std::string name = prefix + c.name;
      CheckEntryName(c.path, c.name);
      if (link) CheckLink(c.path, root, links);
      out.push_back({name, c.path, false, fs::file_size(c.path)});
    } else if (fs::is_directory(st)) {
      const std::string name = prefix + c.name + "/";
      CheckEntryName(c.path, c.name);
      out.push_back({name, c.path, true, 0});
      Collect(root, c.path, name, links, out);
    } else {
      Refuse(c.path,
             "not a plain file, folder or link to a file; the installer refuses special "
             "files");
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

// Passes the bytes on and keeps the first few.
class HeadKeeper : public ByteSink {
 public:
  explicit HeadKeeper(ByteSink& out) : out_(out) {}
  void Write(const char* data, size_t size) override {
    head_.append(data, std::min(size, kFileHeadBytes - head_.size()));
    out_.Write(data, size);
  }
  const std::string& head() const { return head_; }

 private:
  ByteSink& out_;
  std::string head_;
};

void WriteFileData(const TarEntry& entry, ByteSink& out, const FileWritten& written) {
  HeadKeeper kept(out);
  PourFile(entry.source, kept, entry.size);
  static const char kZeros[kBlock] = {};
  out.Write(kZeros, FillerAfter(entry.size));
  if (written) written(entry, kept.head());
}

// "LEN key=value\n", LEN counting the whole record.
std::string PaxRecord(const std::string& key, const std::string& value) {
  const size_t body = key.size() + value.size() + 3;  // blank, "=", newline
  size_t length = body + 1;
  while (std::to_string(length).size() + body != length) ++length;
  return std::to_string(length) + " " + key + "=" + value + "\n";
}

// One header block with its checksum; owners and time fixed.
std::array<char, 512> HeaderBlock(const std::string& name, uint64_t size, char type, int mode) {
  std::array<char, 512> h{};
  std::memcpy(h.data(), name.data(), std::min(name.size(), kTarNameWidth));
  PutOctal(&h[100], 8, static_cast<uint64_t>(mode));
  PutOctal(&h[108], 8, 0);  // owner id
  PutOctal(&h[116], 8, 0);  // group id
  PutOctal(&h[124], 12, size);
  PutOctal(&h[136], 12, 0);  // modification time: fixed, for reproducible output
  std::memset(&h[148], ' ', 8);
  h[156] = type;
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

// The pax extended header an entry needs, if any; its own name is the
// entry's stand-in below "PaxHeaders/", as other writers do.
void WritePaxHeader(const TarEntry& entry, ByteSink& out) {
  const std::string records = PaxRecordsFor(entry);
  if (records.empty()) return;
  std::string name = "./PaxHeaders/" + AsciiStandIn(entry.name, false).substr(2);
  if (name.size() > kTarNameWidth) name.resize(kTarNameWidth);
  const std::array<char, 512> header = HeaderBlock(name, records.size(), 'x', 0644);
  out.Write(header.data(), header.size());
  out.Write(records.data(), records.size());
  static const char kZeros[kBlock] = {};
  out.Write(kZeros, FillerAfter(records.size()));
}

}  // namespace

std::vector<TarEntry> CollectTarEntries(const fs::path& dir, const LinkProbe& links) {
  if (!fs::is_directory(dir)) Refuse(dir, "not a folder");
  std::vector<TarEntry> entries{{"./", dir, true, 0}};
  try {
    Collect(dir, dir, "./", links, entries);
  } catch (const fs::filesystem_error& e) {
    Refuse(e.path1(), e.code().message());
  }
  return entries;
}

std::string PaxRecordsFor(const TarEntry& entry) {
  std::string records;
  if (NeedsPaxPath(entry.name)) records += PaxRecord("path", entry.name);
  if (entry.size > kTarOctalSizeLimit) records += PaxRecord("size", std::to_string(entry.size));
  return records;
}

std::array<char, 512> TarHeader(const TarEntry& entry) {
  return HeaderBlock(AsciiStandIn(entry.name, entry.isDirectory),
                     entry.size > kTarOctalSizeLimit ? 0 : entry.size,
                     entry.isDirectory ? '5' : '0', entry.isDirectory ? 0755 : 0644);
}

TarLayout LayoutOf(const std::vector<TarEntry>& entries) {
  TarLayout layout;
  for (const TarEntry& e : entries) {
    const size_t pax = PaxRecordsFor(e).size();
    if (pax) layout.size += kBlock + pax + FillerAfter(pax);
    layout.size += kBlock;
    if (e.isDirectory) continue;
    layout.size += e.size + FillerAfter(e.size);
    layout.fileEnds.push_back(layout.size);
  }
  layout.size += kEndBytes;
  return layout;
}

void WriteTar(const std::vector<TarEntry>& entries, ByteSink& out, const FileWritten& written) {
  for (const TarEntry& entry : entries) {
    WritePaxHeader(entry, out);
    const std::array<char, 512> header = TarHeader(entry);
    out.Write(header.data(), header.size());
    if (!entry.isDirectory) WriteFileData(entry, out, written);
  }
  static const char kEnd[kEndBytes] = {};
  out.Write(kEnd, sizeof kEnd);
}

}  // namespace kx::tools
