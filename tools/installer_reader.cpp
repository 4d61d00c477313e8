/*
 * Reads a built installer the way its stub does, and reports on it. ReadInstallerPacks finds the
 * payload end, builds the pack table and starts the integrity record, raising an error for a
 * damaged payload. ListInstaller prints the table, and ExtractInstaller copies each pack into a
 * folder and may expand them. VerifyInstaller walks the installer's checks in order: payload,
 * signature, record sums, each pack's contents, then whether a setup program starts. It prints a
 * closing line and returns 1 at the first check that fails, and returns 0 when all pass.
 */
#include "tools/installer_reader.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>

#include "core/codec_packs.h"
#include "core/pack_dispatch.h"
#include "core/pack_targets.h"
#include "tools/pack_trial.h"
#include "tools/pe_image.h"
#include "tools/program_header.h"
#include "tools/record_writer.h"
#include "tools/release_stamp.h"
#include "tools/setup_verdict.h"
#include "tools/signature_facts.h"
#include "tools/stub_version.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace {

// The closing line of every verify report that finds a failure.
constexpr const char* kWillNotRun = "result: the installer will NOT run\n";

File OpenInstaller(const std::string& path) {
  File file = File::OpenRead(path);
  // The error carries the system's text for why the open failed.
  if (!file.IsOpen()) throw Error(path + ": cannot be read: " + LastErrorText());
  return file;
}

std::string SignatureText(File& file) {
  const PeImage image = ReadPeImage(file);
  // A certificate offset of 0 means the image has no certificate table.
  if (image.certificateOffset == 0) return "none";
  return "certificate table at offset " + std::to_string(image.certificateOffset) + ", " +
         std::to_string(image.certificateSize) + " bytes";
}

// What the installer's extraction of pack `index`'s tar keeps to.
TarRules RulesFor(const InstallerPacks& installer, size_t index) {
  TarRules rules = LaterPackRules(installer.packs, index);
  // The rules LaterPackRules derives from the table, with the record's delivered count for this
  // pack as the budget.
  rules.budget = installer.record.Delivered(index);
  return rules;
}

std::string RecordText(const TPackRecordCheck& record) {
  // Each record format adds fields: version 2 adds expanded lengths, and version 3 also adds bytes
  // delivered. The text names only what this record holds.
  if (!record.present()) return "none";
  return "present (format " + std::to_string(record.version()) + ", " +
         Counted(record.packCount(), "pack") + " with their lengths" +
         (record.version() >= 2 ? ", expanded lengths" : "") +
         (record.version() >= 3 ? ", bytes delivered" : "") + " and checksums)";
}

// Where pack `index` is copied to be looked into: under a neutral name, as
// the pack's own may hold a folder part.
std::string CopyName(size_t index) { return "pack" + std::to_string(index + 1); }

// Every pack's checksum against the record, by the kind the record gives;
// false after naming the first pack that differs. The packs verify looks
// into are copied into `copies` while their sums are taken, so each pack is
// read from the installer once, as the installer reads it.
bool PacksMatchRecord(File& file, InstallerPacks& installer, const ScratchFolder& copies,
                      std::ostream& out) {
  TPackRecordCheck& record = installer.record;
  for (size_t i = 0; i < installer.packs.size(); ++i) {
    const TExtraPack& p = installer.packs[i];
    // Packs of a codec kind are copied out, and the bytes copied feed the record's sum for that
    // pack. Other packs are only read for their sum, and are not read at all when there is no
    // record. Matches is asked after each pack, so the first pack that differs stops the check.
    if (PackKindOf(p.Name)) {
      TExtraPack copy = p;
      copy.Name = CopyName(i);
      CopyPackToWorkDir(copy, file, copies.path(), record.Observe(i));
    } else if (record.present()) {
      ReadPackBlocks(file, p, record.Observe(i));
    }
    if (record.Matches(i, p.Name)) continue;
    out << "integrity record: " << record.problem() << "\n" << kWillNotRun;
    return false;
  }
  if (!record.present())
    out << "integrity record: none; changed bytes inside packs go unnoticed\n";
  else
    out << "integrity record: " << RecordText(record) << ", all match\n";
  return true;
}

// What pack `index` puts into the work directory, read as the installer
// reads it from its copy in `copies`: a compressed pack expanded once on
// trial within the record's bounds (which also checks what the record's ends
// sum leaves to the stream's own checks), a tar walked entry by entry.
// Raises kx::Error, or DamagedData, for what the installer would not take.
PackContents ContentsOf(File& file, const InstallerPacks& installer, size_t index,
                        const ScratchFolder& copies) {
  const TExtraPack& p = installer.packs[index];
  // Starts as a pack that delivers no tar items, with an empty head.
  PackContents contents{p.Name, PackLength(p), false, {}, ""};
  const CodecPackKind* kind = PackKindOf(p.Name);
  if (!kind) {
    // Only a plain pack that lands on the setup program has its first bytes read. The length is
    // clamped to between 0 and kProgramHeadBytes, so a negative or huge length reads no more than
    // that.
    if (PackLandsOnSetup(p.Name))
      contents.head = ReadBytesAt(file, p.DataStart,
                                  static_cast<size_t>(std::clamp<int64_t>(
                                      PackLength(p), 0, static_cast<int64_t>(kProgramHeadBytes))));
    return contents;
  }
  const std::string copy = copies / CopyName(index);
  TarRules rules = RulesFor(installer, index);
  TarListing listing;
  // A compressed pack is expanded on trial within the record's bounds and its tar listed from
  // that. A plain tar is listed straight from its copy, with ownFile set from TarFileOfPack.
  if (kind->codec) {
    listing = TryExpansion(p.Name, copy, installer.record.Bounds(index), rules).tar;
  } else {
    rules.ownFile = TarFileOfPack(p.Name);
    listing = ListTar(copy, rules);
  }
  // A refusal from either listing becomes DamagedData, which VerifyInstaller reports as a damaged
  // archive.
  if (!listing.refused.empty()) throw DamagedData(listing.refused);
  contents.holdsTar = kind->holdsTar;
  contents.items = listing.items;
  return contents;
}

// A folder that already holds something: files of the installer's would
// replace files of the same names there, and the rest would mix with them.
void RefuseFolderInUse(const std::string& dir) {
  namespace fs = std::filesystem;
  // The error_code overloads keep a filesystem failure from throwing. A folder that does not exist
  // passes, since extraction creates it.
  std::error_code error;
  const fs::path folder = fs::u8path(NativePath(dir));
  if (!fs::exists(folder, error)) return;
  if (!fs::is_directory(folder, error)) throw Error(dir + ": not a folder");
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, error))
    names.push_back(e.path().filename().u8string());
  if (names.empty()) return;
  // Directory order is unspecified, so names are sorted before up to three are shown. Five entries
  // show the first three, then "...".
  std::sort(names.begin(), names.end());
  std::string shown;
  for (size_t i = 0; i < names.size() && i < 3; ++i) shown += (i ? ", " : "") + names[i];
  if (names.size() > 3) shown += ", ...";
  throw Error(dir + ": the folder is not empty (" + Counted(names.size(), "entry", "entries") + ": " + shown +
              "); extract into a new or empty folder, or add --force to write over its files");
}

}  // namespace

InstallerPacks ReadInstallerPacks(File& file, const std::string& path) {
  InstallerPacks result;
  result.payloadEnd = LocatePayloadEnd(file);
  if (result.payloadEnd == kNotFound)
    throw Error(path +
                ": damaged: the stub finds no payload end (not a PE32 executable, no "
                "final end marker, or the file is cut short)");
  // The read position is set back to the start before the table is built, wherever
  // LocatePayloadEnd left it.
  PackScan scan;
  if (file.Seek(0, SeekOrigin::Begin) != 0) throw Error(path + ": cannot be read");
  const int32_t count = BuildPackTable(file, result.payloadEnd, scan);
  if (count == kDamagedPayload)
    throw Error(path + ": damaged payload: a name line without its end, more than " +
                std::to_string(kMaxPacks) +
                " packs, a pack name the installer refuses, or a "
                "pack of negative length");
  if (count == 0) throw Error(path + ": damaged: the payload holds no packs");
  // The record is started against the table before the table's own checks. The table moves into
  // the result only after all checks pass.
  if (result.record.Begin(file, scan.table) == RecordState::Damaged)
    throw Error(path + ": damaged: " + result.record.problem());
  const std::string problem = PackTableProblem(scan.table);
  if (!problem.empty()) throw Error(path + ": damaged payload: " + problem);
  result.packs = std::move(scan.table);
  return result;
}

int ListInstaller(const std::string& path, std::ostream& out) {
  File file = OpenInstaller(path);
  // A damaged payload ends the listing with ReadInstallerPacks' error.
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
  out << "stamp: " << StampText(file) << "\n";
  return 0;
}

int ExtractInstaller(const std::string& path, const std::string& dir, const ExtractChoice& choice,
                     std::ostream& out) {
  File file = OpenInstaller(path);
  const InstallerPacks installer = ReadInstallerPacks(file, path);
  // The folder is checked before it is created or written, so a refusal leaves it untouched;
  // overwrite skips the check.
  if (!choice.overwrite) RefuseFolderInUse(dir);
  if (!CreateDirectories(dir)) throw Error(dir + ": cannot create the folder: " + LastErrorText());
  for (const TExtraPack& p : installer.packs) {
    // Every pack is copied raw first, under its own name.
    CopyPackToWorkDir(p, file, dir);
    out << "wrote " << p.Name << " (" << Counted(static_cast<uint64_t>(PackLength(p)), "byte")
        << ")\n";
  }
  if (!choice.expand) return 0;
  // As the installer dispatches them, held to the record as it holds them.
  for (size_t i = 0; i < installer.packs.size(); ++i) {
    const std::string& name = installer.packs[i].Name;
    // Only packs the installer expands are dispatched; the rest stay as copied.
    if (!IsExpandedPack(name)) continue;
    DispatchPack(dir, name, nullptr, installer.record.Bounds(i), RulesFor(installer, i));
    out << "expanded " << name << "\n";
  }
  return 0;
}

int VerifyInstaller(const std::string& path, std::ostream& out) {
  File file = OpenInstaller(path);
  // Signature, stub and stamp are printed before the payload is read, so they show even when the
  // payload is damaged.
  out << "signature: " << SignatureText(file) << "\n";
  out << "stub: " << StubVersionText(ReadStubVersion(file)) << "\n";
  out << "stamp: " << StampText(file) << "\n";
  InstallerPacks installer;
  // An Error from reading the payload becomes a failed report instead of leaving the function.
  try {
    installer = ReadInstallerPacks(file, path);
  } catch (const Error& e) {
    out << "payload: " << e.what() << "\n" << kWillNotRun;
    return 1;
  }
  out << "payload end: offset " << installer.payloadEnd << ", the stub will find it\n";
  const SignatureFacts signature = ReadSignatureFacts(file, installer.payloadEnd);
  for (const std::string& line : signature.lines) out << "signature: " << line << "\n";
  for (const std::string& line : signature.warnings) out << "warning: signature: " << line << "\n";
  out << "packs: " << installer.packs.size() << "\n";
  // One scratch folder serves both the record check and the content reads, so the copy made while
  // summing a pack is the one looked into later.
  const ScratchFolder copies;
  if (!PacksMatchRecord(file, installer, copies, out)) return 1;
  std::vector<PackContents> contents;
  for (size_t i = 0; i < installer.packs.size(); ++i) {
    try {
      contents.push_back(ContentsOf(file, installer, i, copies));
    } catch (const DamagedData& e) {
      std::string why = e.what();
      // A trailing full stop is dropped so the reason runs on into the sentence after it.
      if (!why.empty() && why.back() == '.') why.pop_back();
      out << "pack " << installer.packs[i].Name << ": " << why
          << "; the installer reports a damaged archive\n" << kWillNotRun;
      return 1;
    }
  }
  // JudgeSetup runs only once every pack's contents were read, and decides whether setup starts
  // and from which pack.
  const SetupVerdict verdict = JudgeSetup(contents);
  if (!verdict.starts) {
    out << "setup program: " << verdict.why << "\n" << kWillNotRun;
    return 1;
  }
  out << "setup program: setup.exe from " << verdict.from << "\n";
  if (!verdict.warning.empty()) out << "warning: " << verdict.warning << "\n";
  out << "result: the installer will run\n";
  return 0;
}

}  // namespace kx::tools
