#include "archive/untar.h"

#include "archive/tar_reader.h"
#include "platform/case_fold.h"
#include "platform/file_closer.h"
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

std::string TarNameKey(const std::string& relative) {
  std::string key, part;
  const auto flush = [&] {
    if (!part.empty() && part != ".") key += (key.empty() ? "" : "\\") + part;
    part.clear();
  };
  for (char c : relative) {
    if (c == '\\' || c == '/')
      flush();
    else
      part += c;
  }
  flush();
  return FoldCase(key);
}

namespace {

// Every cluster a copy takes beyond its bytes: at most this much more.
constexpr int64_t kCopySlack = 4096;

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

// A hostile name shown in a report: control bytes would garble it.
std::string Printable(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return name;
}

std::string Quoted(const std::string& s) { return "\"" + Printable(s) + "\""; }

// The folders above `key`, nearest the top first ("a", "a\b" for "a\b\c").
template <typename Visit>
void ForEachParent(const std::string& key, Visit visit) {
  for (size_t cut = key.find('\\'); cut != std::string::npos; cut = key.find('\\', cut + 1))
    visit(key.substr(0, cut));
}

// A folder an entry needs. One the walk cannot make (a file of an earlier
// pack in the way, say) is an error: an entry is never dropped in silence.
void MakeFolder(const std::string& dir, const std::string& entryName) {
  if (DirectoryExists(dir) || CreateDirectories(dir)) return;
  throw Error("Cannot create the folder \"" + dir + "\" for the entry " + Quoted(entryName) + ". " +
              LastErrorText());
}

void ExtractEntry(TTarArchive& tar, const std::string& base, const std::string& relative,
                  const std::string& entryName, FileCloser& closer) {
  const std::string full = base + "\\" + relative;
  if (full.back() == '\\') return MakeFolder(full.substr(0, full.size() - 1), entryName);
  MakeFolder(ParentOf(full), entryName);
  tar.SaveEntryToFile(full, closer);
}

const char* RefusedTypeReason(TarEntryType type) {
  switch (type) {
    case tetSymbolicLink: return "it is a symbolic link, which Windows setup files cannot be";
    case tetCharFile: case tetBlockFile: return "it is a device, not a file";
    case tetFifo: return "it is a FIFO, not a file";
    default: return nullptr;
  }
}

// Without a figure for the whole archive, each copy is held to the room
// left before it is written: a tar of a few KB can ask for gigabytes.
void NeedRoomForCopy(const TarRules& rules, const std::string& base, int64_t bytes) {
  if (rules.budget != kUnknownLength) return;  // the room for all of it was checked before
  const VolumeSpace volume = rules.room ? rules.room() : FreeSpaceOf(base);
  const int64_t needed = bytes + kCopySlack;
  if (volume.freeBytes >= 0 && volume.freeBytes < needed) throw SpaceShort(volume, needed);
}

// A hard link delivers a copy of the file an earlier entry wrote.
void CopyLinkTarget(const std::string& base, const std::string& relative,
                    const std::string& target, const std::string& entryName) {
  const std::string full = base + "\\" + relative;
  if (TarNameKey(relative) == TarNameKey(target)) return;  // a link to itself: already there
  MakeFolder(ParentOf(full), entryName);
  if (!CopyFileReplacing(base + "\\" + target, full))
    throw Error("Cannot create file \"" + full + "\". " + LastErrorText());
}

}  // namespace

std::string TarEntryCheck::Reserved(const std::string& key) const {
  if (rules_.reserved.empty()) return "";
  std::string reason;
  const auto look = [&](const std::string& at) {
    const auto hit = rules_.reserved.find(at);
    if (reason.empty() && hit != rules_.reserved.end())
      reason = "it would replace " + hit->second + " before its turn";
  };
  ForEachParent(key, look);
  look(key);
  return reason;
}

// The tar against itself: a file where a folder must go, or the reverse.
std::string TarEntryCheck::Contradiction(const std::string& key, bool folder) const {
  std::string reason;
  ForEachParent(key, [&](const std::string& parent) {
    const auto file = files_.find(parent);
    if (reason.empty() && file != files_.end())
      reason = "its folder " + Quoted(file->second.name) + " is a file an earlier entry delivered";
  });
  if (!reason.empty()) return reason;
  const auto file = files_.find(key);
  if (folder && file != files_.end())
    return "it names as a folder the file " + Quoted(file->second.name) + " an earlier entry delivered";
  if (!folder && folders_.count(key)) return "it names as a file a folder an earlier entry made";
  return "";
}

std::string TarEntryCheck::Budget(int64_t bytes) const {
  if (rules_.budget == kUnknownLength || bytes <= rules_.budget - delivered_) return "";
  return "it takes what the archive delivers past the " + std::to_string(rules_.budget) +
         " bytes recorded for it";
}

std::string TarEntryCheck::Check(TTarDirRec& entry) {
  lastBytes_ = 0;
  lastRepeats_ = false;
  entry.EntryName = NameFrom8Bit(entry.EntryName);
  entry.LinkTarget = NameFrom8Bit(entry.LinkTarget);
  const char last = entry.EntryName.empty() ? '/' : entry.EntryName.back();
  if (entry.EntryType == tetDirectory && last != '/' && last != '\\') entry.EntryName += '/';
  const std::string relative = TarRelativePath(entry.EntryName);
  std::string reason = UnsafeNameReason(relative);
  if (!reason.empty()) return reason;
  if (const char* type = RefusedTypeReason(entry.EntryType)) return type;
  const bool folder = relative.back() == '\\';
  const std::string key = TarNameKey(relative);
  int64_t bytes = folder || !EntryTypeCarriesData(entry.EntryType) ? 0 : entry.DataSize;
  if (entry.EntryType == tetLink) {
    if (folder) return "it is a hard link named as a folder";
    const std::string target = TarRelativePath(entry.LinkTarget);
    reason = UnsafeNameReason(target);
    if (!reason.empty()) return "it is a hard link to " + Quoted(entry.LinkTarget) + ": " + reason;
    const auto earlier = files_.find(TarNameKey(target));
    if (earlier == files_.end())
      return "it is a hard link to " + Quoted(entry.LinkTarget) +
             ", which is no file an earlier entry delivered";
    entry.LinkTarget = earlier->second.name;
    bytes = earlier->first == key ? 0 : earlier->second.bytes;  // a link to itself copies nothing
  }
  if (!rules_.ownFile.empty() && key == TarNameKey(rules_.ownFile))
    return "it would write over the archive it is read from";
  for (const std::string& why : {Reserved(key), Contradiction(key, folder), Budget(bytes)})
    if (!why.empty()) return why;
  lastBytes_ = bytes;
  delivered_ += bytes;
  ForEachParent(key, [&](const std::string& parent) { folders_.insert(parent); });
  if (key.empty()) return "";  // the archive's own folder
  if (folder) {
    folders_.insert(key);
    return "";
  }
  lastRepeats_ = files_.count(key) != 0;
  files_[key] = {entry.EntryName, bytes};
  return "";
}

std::string TarEntryCheck::EndProblem() const {
  if (rules_.budget == kUnknownLength || delivered_ == rules_.budget) return "";
  return "it delivers " + std::to_string(delivered_) + " bytes of files, the integrity record " +
         std::to_string(rules_.budget);
}

void ExtractTar(TTarArchive& tar, const std::string& base, const std::string& archiveName,
                const TarRules& rules) {
  TarEntryCheck check(rules);
  // Its threads close what is left, and wait, before a failure leaves here.
  FileCloser closer;
  TTarDirRec entry;
  while (tar.ReadNextHeader(entry)) {
    if (entry.EntryName.empty()) continue;
    const std::string refused = check.Check(entry);
    const std::string relative = TarRelativePath(entry.EntryName);
    if (!refused.empty())
      throw DamagedData("The archive \"" + archiveName + "\" holds the entry " +
                        Quoted(entry.EntryName) + ", which is refused: " + Printable(refused) + ".");
    // A copy reads an earlier file, and a name written again must be free.
    if (entry.EntryType == tetLink || check.lastRepeats()) closer.Drain();
    if (entry.EntryType == tetLink) {
      NeedRoomForCopy(rules, base, check.lastBytes());
      CopyLinkTarget(base, relative, TarRelativePath(entry.LinkTarget), entry.EntryName);
    } else {
      ExtractEntry(tar, base, relative, entry.EntryName, closer);
    }
  }
  closer.Drain();
  const std::string end = check.EndProblem();
  if (!end.empty()) throw DamagedData("The archive \"" + archiveName + "\" is refused: " + end + ".");
}

void UntarFile(const std::string& archivePath, TProgress* progress, TarRules rules) {
  const size_t cut = archivePath.rfind('\\');
  const std::string base = cut == std::string::npos ? "." : archivePath.substr(0, cut);
  rules.ownFile = cut == std::string::npos ? archivePath : archivePath.substr(cut + 1);
  TTarArchive tar(archivePath, /*denyWrite=*/true);
  tar.Rewind();
  tar.SeekArchive(0);
  tar.SetProgress(progress);
  ExtractTar(tar, base, archivePath, rules);
}

}  // namespace kx
