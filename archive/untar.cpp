#include "archive/untar.h"

#include "archive/tar_reader.h"
#include "platform/file_io.h"
#include "platform/safe_path.h"
#include "platform/utf8.h"

namespace kx {

std::string TarRelativePath(const std::string& entryName) {
  std::string rel;
  rel.reserve(entryName.size());
  for (char c : entryName) {
    if (c == ':') continue;
    rel += c == '/' ? '\\' : c;
  }
  return rel;
}

namespace {

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

// Creates every directory named along `relative`, below `base`.
void CreateParentsAlong(const std::string& base, const std::string& relative) {
  std::string built = base + "\\";
  for (size_t i = relative[0] == '\\' ? 1 : 0; i < relative.size(); ++i) {
    const char c = relative[i];
    if (c == '\\' || c == '/') {
      CreateDirectories(built);
      built += '\\';
    } else {
      built += c;
    }
  }
}

void ExtractEntry(TTarArchive& tar, const std::string& base, const std::string& relative) {
  const std::string full = base + "\\" + relative;
  const std::string parent = ParentOf(full);
  if (DirectoryExists(parent)) {
    if (full.back() == '\\') {
      const std::string dir = full.substr(0, full.size() - 1);
      if (!DirectoryExists(dir)) CreateDirectories(dir);
    } else {
      tar.SaveEntryToFile(full);
    }
    return;
  }
  CreateParentsAlong(base, relative);
  if (DirectoryExists(parent) && !FileExists(full) && !DirectoryExists(full))
    tar.SaveEntryToFile(full);
}

// A hostile name shown in a report: control bytes would garble it.
std::string Printable(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return name;
}

}  // namespace

void ExtractTar(TTarArchive& tar, const std::string& base, const std::string& archiveName) {
  TTarDirRec entry;
  while (tar.ReadNextHeader(entry)) {
    if (entry.EntryName.empty()) continue;
    entry.EntryName = NameFrom8Bit(entry.EntryName);
    const std::string relative = TarRelativePath(entry.EntryName);
    const std::string refused = UnsafeNameReason(relative);
    if (!refused.empty())
      throw DamagedData("The archive \"" + archiveName + "\" holds the entry \"" +
                        Printable(entry.EntryName) + "\", which is refused: " + Printable(refused) + ".");
    ExtractEntry(tar, base, relative);
  }
}

void UntarFile(const std::string& archivePath, TProgress* progress) {
  const size_t cut = archivePath.rfind('\\');
  const std::string base = cut == std::string::npos ? "." : archivePath.substr(0, cut);
  TTarArchive tar(archivePath, /*denyWrite=*/true);
  tar.Rewind();
  tar.SeekArchive(0);
  tar.SetProgress(progress);
  ExtractTar(tar, base, archivePath);
}

}  // namespace kx
