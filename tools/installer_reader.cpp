#include "tools/installer_reader.h"

#include <filesystem>
#include <iomanip>

#include "archive/gunzip.h"
#include "archive/tar_reader.h"
#include "archive/untar.h"
#include "core/codec_packs.h"
#include "core/pack_dispatch.h"
#include "core/pack_targets.h"
#include "platform/safe_path.h"
#include "platform/temp_dir.h"
#include "platform/utf8.h"
#include "tools/pe_image.h"
#include "tools/record_writer.h"
#include "tools/stub_version.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace {

File OpenInstaller(const std::string& path) {
  File file = File::OpenRead(path);
  if (!file.IsOpen()) throw Error(path + ": cannot be read: " + LastErrorText());
  return file;
}

std::string Join(const std::string& dir, const std::string& name) { return dir + "\\" + name; }

// Expands one pack as the installer dispatches it; other packs stay as they
// are. A refused tar entry raises, naming the entry and why.
void ExpandPack(const std::string& dir, const std::string& name, std::ostream& out) {
  if (!IsExpandedPack(name)) return;
  DispatchPack(dir, name);
  out << "expanded " << name << "\n";
}

// A fresh folder under the system's temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir() : path_(CreateFreshTempDirectory("kxbuild-")) {}
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// "setup.exe" in the archive's top folder, as the installer will start it.
bool IsSetupProgram(const std::string& entryName) {
  std::string rel = TarRelativePath(entryName);
  while (rel.compare(0, 2, ".\\") == 0) rel.erase(0, 2);
  return Lower(rel) == "setup.exe";
}

// A compressed tar: ".stz", ".szt" or ".sxt".
bool IsCompressedTar(const std::string& name) {
  const CodecPackKind* kind = FindCodecPackKind(PackExtension(name));
  return kind && kind->holdsTar;
}

// What an expanded pack's tar says: whether it holds setup.exe, and the
// first entry the installer would refuse (and why), if any.
struct TarCheck {
  bool holdsSetup = false;
  std::string refused;
};

TarCheck CheckPackTar(File& file, const TExtraPack& pack) {
  TempDir temp;
  CopyPackToWorkDir(pack, file, temp.path());
  std::string tarPath = Join(temp.path(), pack.Name);
  if (IsCompressedTar(pack.Name)) {
    tarPath = Join(temp.path(), "pack.tar");
    FindCodecPackKind(PackExtension(pack.Name))->expand(Join(temp.path(), pack.Name), tarPath,
                                                        nullptr);
  }
  TarCheck check;
  TTarArchive tar(tarPath, false);
  TTarDirRec entry;
  while (tar.ReadNextHeader(entry)) {
    if (entry.EntryName.empty()) continue;
    entry.EntryName = NameFrom8Bit(entry.EntryName);  // as the installer reads it
    // The work directory's own length is not known here; names alone count.
    const std::string reason = UnsafeNameReason(TarRelativePath(entry.EntryName));
    if (!reason.empty()) {
      check.refused = "entry \"" + entry.EntryName + "\": " + reason;
      return check;
    }
    check.holdsSetup = check.holdsSetup || IsSetupProgram(entry.EntryName);
  }
  return check;
}

std::string SignatureText(File& file) {
  const PeImage image = ReadPeImage(file);
  if (image.certificateOffset == 0) return "none";
  return "certificate table at offset " + std::to_string(image.certificateOffset) + ", " +
         std::to_string(image.certificateSize) + " bytes";
}

std::string RecordText(const TPackRecordCheck& record) {
  if (!record.present()) return "none";
  return "present (format " + std::to_string(kPackRecordVersion) + ", " +
         std::to_string(record.packCount()) + " packs with their lengths and checksums)";
}

// Every pack's checksum against the record; false after naming the first
// pack that differs.
bool PacksMatchRecord(File& file, InstallerPacks& installer, std::ostream& out) {
  TPackRecordCheck& record = installer.record;
  if (!record.present()) {
    out << "integrity record: none; changed bytes inside packs go unnoticed\n";
    return true;
  }
  for (size_t i = 0; i < installer.packs.size(); ++i) {
    const TExtraPack& p = installer.packs[i];
    ReadPackBlocks(file, p, record.Observe(i));
    std::string problem = record.Matches(i, p.Name) ? "" : record.problem();
    // The record sums a gzip pack's ends; its own CRC-32 covers the rest.
    if (problem.empty() && CheckKindFor(p.Name) == PackCheckKind::Crc32Ends && !GzipIsWhole(file, p))
      problem = "pack " + std::to_string(i + 1) + " \"" + p.Name +
                "\": its gzip data does not expand whole (CRC-32 or length differs)";
    if (problem.empty()) continue;
    out << "integrity record: " << problem << "\nresult: the installer will NOT run\n";
    return false;
  }
  out << "integrity record: " << RecordText(record) << ", all match\n";
  return true;
}

}  // namespace

bool GzipIsWhole(File& file, const TExtraPack& pack) {
  TempDir temp;
  CopyPackToWorkDir(pack, file, temp.path());
  try {
    GunzipOrRaise(Join(temp.path(), pack.Name), Join(temp.path(), "expanded"));
  } catch (const DamagedData&) {
    return false;
  }
  return true;
}

InstallerPacks ReadInstallerPacks(File& file, const std::string& path) {
  InstallerPacks result;
  result.payloadEnd = LocatePayloadEnd(file);
  if (result.payloadEnd == kNotFound)
    throw Error(path +
                ": damaged: the stub finds no payload end (not a PE32 executable, no "
                "final end marker, or the file is cut short)");
  PackScan scan;
  if (file.Seek(0, SeekOrigin::Begin) != 0) throw Error(path + ": cannot be read");
  const int32_t count = BuildPackTable(file, result.payloadEnd, scan);
  if (count == kDamagedPayload)
    throw Error(path + ": damaged payload: a name line without its end, more than " +
                std::to_string(kMaxPacks) +
                " packs, a pack name the installer refuses, or a "
                "pack of negative length");
  if (count == 0) throw Error(path + ": damaged: the payload holds no packs");
  if (result.record.Begin(file, scan.table) == RecordState::Damaged)
    throw Error(path + ": damaged: " + result.record.problem());
  const std::string problem = PackTableProblem(scan.table);
  if (!problem.empty()) throw Error(path + ": damaged payload: " + problem);
  result.packs = std::move(scan.table);
  return result;
}

int ListInstaller(const std::string& path, std::ostream& out) {
  File file = OpenInstaller(path);
  const InstallerPacks installer = ReadInstallerPacks(file, path);
  out << path << ": payload end at offset " << installer.payloadEnd
      << ", signature: " << SignatureText(file) << "\n";
  out << std::setw(3) << "#" << std::setw(12) << "offset" << std::setw(12) << "size"
      << "  name\n";
  int index = 1;
  for (const TExtraPack& p : installer.packs)
    out << std::setw(3) << index++ << std::setw(12) << p.DataStart << std::setw(12) << PackLength(p)
        << "  " << p.Name << "\n";
  out << "integrity record: " << RecordText(installer.record) << "\n";
  out << "stub: " << StubVersionText(ReadStubVersion(file)) << "\n";
  return 0;
}

int ExtractInstaller(const std::string& path, const std::string& dir, bool expand,
                     std::ostream& out) {
  File file = OpenInstaller(path);
  const InstallerPacks installer = ReadInstallerPacks(file, path);
  if (!CreateDirectories(dir)) throw Error(dir + ": cannot create the folder: " + LastErrorText());
  for (const TExtraPack& p : installer.packs) {
    CopyPackToWorkDir(p, file, dir);
    out << "wrote " << p.Name << " (" << PackLength(p) << " bytes)\n";
  }
  if (!expand) return 0;
  for (const TExtraPack& p : installer.packs) ExpandPack(dir, p.Name, out);
  return 0;
}

int VerifyInstaller(const std::string& path, std::ostream& out) {
  File file = OpenInstaller(path);
  out << "signature: " << SignatureText(file) << "\n";
  out << "stub: " << StubVersionText(ReadStubVersion(file)) << "\n";
  InstallerPacks installer;
  try {
    installer = ReadInstallerPacks(file, path);
  } catch (const Error& e) {
    out << "payload: " << e.what() << "\nresult: the installer will NOT run\n";
    return 1;
  }
  out << "payload end: offset " << installer.payloadEnd << ", the stub will find it\n"
      << "packs: " << installer.packs.size() << "\n";
  if (!PacksMatchRecord(file, installer, out)) return 1;
  std::string setupPack;
  for (const TExtraPack& p : installer.packs) {
    const bool compressed = IsCompressedTar(p.Name);
    if (!compressed && PackExtension(p.Name) != ".str") continue;
    const TarCheck check = CheckPackTar(file, p);
    if (!check.refused.empty()) {
      out << "pack " << p.Name << ": " << check.refused
          << "; the installer reports a damaged archive\nresult: the installer will NOT run\n";
      return 1;
    }
    if (compressed && check.holdsSetup && setupPack.empty()) setupPack = p.Name;
  }
  if (setupPack.empty()) {
    out << "setup program: no \".stz\" pack holds setup.exe, nor any \".szt\" or \".sxt\" pack\n"
           "result: the installer will NOT run\n";
    return 1;
  }
  out << "setup program: setup.exe in " << setupPack << "\nresult: the installer will run\n";
  return 0;
}

}  // namespace kx::tools
