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

// A relative path as a key that two spellings of one file share: "."
// components and repeated delimiters dropped, ASCII letters in lower case.
std::string Folded(const std::string& relative) {
  std::string key, part;
  const auto flush = [&] {
    if (!part.empty() && part != ".") key += (key.empty() ? "" : "\\") + part;
    part.clear();
  };
  for (char c : relative) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      part += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  flush();
  return key;
}

const char* RefusedTypeReason(TarEntryType type) {
  switch (type) {
    case tetSymbolicLink: return "it is a symbolic link, which Windows setup files cannot be";
    case tetCharFile: case tetBlockFile: return "it is a device, not a file";
    case tetFifo: return "it is a FIFO, not a file";
    default: return nullptr;
  }
}

// A hard link delivers a copy of the file an earlier entry wrote.
void CopyLinkTarget(const std::string& base, const std::string& relative,
                    const std::string& target) {
  CreateParentsAlong(base, relative);
  const std::string full = base + "\\" + relative;
  const std::string from = base + "\\" + target;
  if (Folded(relative) == Folded(target)) return;  // a link to itself: already there
  if (!CopyFileReplacing(from, full))
    throw Error("Cannot create file \"" + full + "\". " + LastErrorText());
}

// A hostile name shown in a report: control bytes would garble it.
std::string Printable(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return name;
}

}  // namespace

std::string TarEntryCheck::Check(TTarDirRec& entry) {
  entry.EntryName = NameFrom8Bit(entry.EntryName);
  entry.LinkTarget = NameFrom8Bit(entry.LinkTarget);
  const char last = entry.EntryName.empty() ? '/' : entry.EntryName.back();
  if (entry.EntryType == tetDirectory && last != '/' && last != '\\') entry.EntryName += '/';
  const std::string relative = TarRelativePath(entry.EntryName);
  std::string reason = UnsafeNameReason(relative);
  if (!reason.empty()) return reason;
  if (const char* type = RefusedTypeReason(entry.EntryType)) return type;
  if (entry.EntryType == tetLink) {
    if (relative.back() == '\\') return "it is a hard link named as a folder";
    const std::string target = TarRelativePath(entry.LinkTarget);
    reason = UnsafeNameReason(target);
    if (!reason.empty()) return "it is a hard link to \"" + entry.LinkTarget + "\": " + reason;
    const auto earlier = files_.find(Folded(target));
    if (earlier == files_.end())
      return "it is a hard link to \"" + entry.LinkTarget +
             "\", which is no file an earlier entry delivered";
    entry.LinkTarget = earlier->second;
  }
  if (!ownFile_.empty() && Folded(relative) == Folded(ownFile_))
    return "it would write over the archive it is read from";
  if (relative.back() != '\\') files_[Folded(relative)] = entry.EntryName;
  return "";
}

void ExtractTar(TTarArchive& tar, const std::string& base, const std::string& archiveName,
                const std::string& ownFile) {
  TarEntryCheck check(ownFile);
  TTarDirRec entry;
  while (tar.ReadNextHeader(entry)) {
    if (entry.EntryName.empty()) continue;
    const std::string refused = check.Check(entry);
    const std::string relative = TarRelativePath(entry.EntryName);
    if (!refused.empty())
      throw DamagedData("The archive \"" + archiveName + "\" holds the entry \"" +
                        Printable(entry.EntryName) + "\", which is refused: " + Printable(refused) + ".");
    if (entry.EntryType == tetLink)
      CopyLinkTarget(base, relative, TarRelativePath(entry.LinkTarget));
    else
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
  ExtractTar(tar, base, archivePath, cut == std::string::npos ? archivePath : archivePath.substr(cut + 1));
}

}  // namespace kx
