#include "tools/installer_reader.h"

#include <filesystem>
#include <iomanip>

#include "archive/gunzip.h"
#include "archive/tar_reader.h"
#include "archive/untar.h"
#include "core/codec_packs.h"
#include "core/pack_dispatch.h"
#include "platform/temp_dir.h"
#include "tools/pe_image.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace {

File OpenInstaller(const std::string& path) {
  File file = File::OpenRead(path);
  if (!file.IsOpen()) throw Error(path + ": cannot be read: " + LastErrorText());
  return file;
}

std::string Join(const std::string& dir, const std::string& name) { return dir + "\\" + name; }

// Expands one pack as the installer dispatches it; other packs stay as they are.
int ExpandPack(const std::string& dir, const std::string& name, std::ostream& out) {
  if (!IsExpandedPack(name)) return 0;
  const int refused = DispatchPack(dir, name);
  if (refused > 0)
    out << "warning: " << Join(dir, name) << ": " << refused
        << " entries skipped: their names lead outside the folder\n";
  out << "expanded " << name << "\n";
  return refused;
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

// A compressed tar: ".stz", or a zstd or xz tar kind.
bool IsCompressedTar(const std::string& name) {
  const std::string ext = PackExtension(name);
  const CodecPackKind* kind = FindCodecPackKind(ext);
  return ext == ".stz" || (kind && kind->holdsTar);
}

bool TarPackHoldsSetup(File& file, const TExtraPack& pack) {
  TempDir temp;
  CopyPackToWorkDir(pack, file, temp.path());
  const std::string tarPath = Join(temp.path(), "pack.tar");
  const CodecPackKind* kind = FindCodecPackKind(PackExtension(pack.Name));
  (kind ? kind->expand : GunzipOrRaise)(Join(temp.path(), pack.Name), tarPath);
  TTarArchive tar(tarPath, false);
  TTarDirRec entry;
  while (tar.ReadNextHeader(entry))
    if (IsSetupProgram(entry.EntryName)) return true;
  return false;
}

std::string SignatureText(File& file) {
  const PeImage image = ReadPeImage(file);
  if (image.certificateOffset == 0) return "none";
  return "certificate table at offset " + std::to_string(image.certificateOffset) + ", " +
         std::to_string(image.certificateSize) + " bytes";
}

}  // namespace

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
  int refused = 0;
  for (const TExtraPack& p : installer.packs) refused += ExpandPack(dir, p.Name, out);
  return refused > 0 ? 1 : 0;
}

int VerifyInstaller(const std::string& path, std::ostream& out) {
  File file = OpenInstaller(path);
  out << "signature: " << SignatureText(file) << "\n";
  InstallerPacks installer;
  try {
    installer = ReadInstallerPacks(file, path);
  } catch (const Error& e) {
    out << "payload: " << e.what() << "\nresult: the installer will NOT run\n";
    return 1;
  }
  out << "payload end: offset " << installer.payloadEnd << ", the stub will find it\n"
      << "packs: " << installer.packs.size() << "\n";
  for (const TExtraPack& p : installer.packs) {
    if (!IsCompressedTar(p.Name) || !TarPackHoldsSetup(file, p)) continue;
    out << "setup program: setup.exe in " << p.Name << "\nresult: the installer will run\n";
    return 0;
  }
  out << "setup program: no \".stz\" pack holds setup.exe, nor any \".szt\" or \".sxt\" pack\n"
         "result: the installer will NOT run\n";
  return 1;
}

}  // namespace kx::tools
