#include "tools/installer_writer.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

#include "core/codec_packs.h"
#include "core/pack_dispatch.h"
#include "core/pack_format.h"
#include "core/pack_record.h"
#include "core/pack_targets.h"
#include "core/pack_table.h"
#include "platform/case_fold.h"
#include "platform/file_io.h"
#include "platform/safe_path.h"
#include "platform/unique_file.h"
#include "tools/build_progress.h"
#include "tools/byte_sink.h"
#include "tools/delivery_overlap.h"
#include "tools/pack_stream.h"
#include "tools/pack_trial.h"
#include "tools/pe_image.h"
#include "tools/le_fields.h"
#include "tools/pe_layout.h"
#include "tools/our_programs.h"
#include "tools/program_header.h"
#include "tools/record_writer.h"
#include "tools/setup_verdict.h"
#include "tools/stub_version.h"
#include "tools/tar_writer.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace fs = std::filesystem;

namespace {

// The output under a temporary name beside it; renamed into place by
// Commit, removed if the build stops before.
class StagedOutput : public ByteSink {
 public:
  explicit StagedOutput(const fs::path& target) : target_(target) {
    temp_ = CreateUniqueFile(target.string() + ".part");
    if (temp_.empty()) Refuse(target, "cannot create a file beside it: " + LastErrorText());
    file_ = File::Create(temp_);
    if (file_.IsOpen()) return;
    // A constructor that throws runs no destructor: the name goes here.
    const std::string reason = LastErrorText();
    RemoveFile(temp_);
    Refuse(fs::u8path(temp_), "cannot be written: " + reason);
  }
  ~StagedOutput() override {
    if (temp_.empty()) return;
    file_.Close();
    RemoveFile(temp_);
  }
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  void Write(const char* data, size_t size) override {
    size_ += size;
    if (checksum_) checksum_->Add(data, size);
    if (!file_.Write(data, static_cast<int32_t>(size)))
      Refuse(target_, "cannot be written: " + LastErrorText());
  }

  // The whole file's image checksum goes into the field at `at` (written
  // as zero) when it is committed.
  void KeepChecksum(size_t at) {
    checksum_.emplace();
    checksumAt_ = at;
  }
  void Write(std::string_view s) { Write(s.data(), s.size()); }
  uint64_t size() const { return size_; }

  // Closes the file for reading back; it is still removed at the end.
  const std::string& Close() {
    if (!file_.Close()) Refuse(target_, "cannot be written: " + LastErrorText());
    return temp_;
  }

  void Commit() {
    if (checksum_) WriteChecksum();
    Close();
    fs::permissions(fs::u8path(temp_), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    // Replaces an existing installer on Windows too, where rename() would not.
    std::error_code moved;
    fs::rename(fs::u8path(temp_), target_, moved);
    if (moved) Refuse(target_, "cannot be written: " + moved.message());
    temp_.clear();
  }

 private:
  void WriteChecksum() {
    std::string field(4, '\0');
    PutLe32(field, 0, checksum_->Value());
    if (file_.Seek(static_cast<int64_t>(checksumAt_), SeekOrigin::Begin) < 0 ||
        !file_.Write(field.data(), 4))
      Refuse(target_, "cannot be written: " + LastErrorText());
  }

  fs::path target_;
  std::string temp_;
  File file_;
  uint64_t size_ = 0;
  std::optional<PeChecksumSum> checksum_;
  size_t checksumAt_ = 0;
};

// Passes a pack's data through, refusing the start marker anywhere in it:
// the stub's scan would take it for the next pack.
class PackDataSink : public ByteSink {
 public:
  // `ours`: the installers of ours the source is or holds, in words; the
  // likely owners of a marker found.
  PackDataSink(ByteSink& out, const fs::path& source, const std::vector<std::string>& ours)
      : out_(out), source_(source), ours_(ours) {}

  void Write(const char* data, size_t size) override {
    const std::string& start = Markers().start;
    // A marker across two writes is seen in the kept tail plus the new head.
    const std::string seam = tail_ + std::string(data, std::min(size, start.size() - 1));
    size_t at = seam.find(start);
    if (at != std::string::npos) RefuseMarker(written_ - tail_.size() + at);
    at = std::string_view(data, size).find(start);
    if (at != std::string_view::npos) RefuseMarker(written_ + at);
    out_.Write(data, size);
    written_ += size;
    const size_t fresh = std::min(size, kKeep);
    tail_.append(data + size - fresh, fresh);
    if (tail_.size() > kKeep) tail_.erase(0, tail_.size() - kKeep);
  }

  uint64_t written() const { return written_; }

  bool EndsWith(const std::string& text) const {
    return tail_.size() >= text.size() &&
           tail_.compare(tail_.size() - text.size(), text.size(), text) == 0;
  }

 private:
  // Enough for a start marker less one byte, and for the end marker.
  static constexpr size_t kKeep = 8;

  [[noreturn]] void RefuseMarker(uint64_t offset) const {
    std::string owners;
    for (const std::string& words : ours_) owners += (owners.empty() ? ": " : "; ") + words;
    Refuse(source_, "the pack data holds the start marker \"" + Markers().start + "\" at byte " +
                        std::to_string(offset) + "; the installer would split the pack there" +
                        owners + (owners.empty() ? "" : "; leave it out of the inputs"));
  }

  ByteSink& out_;
  fs::path source_;
  const std::vector<std::string>& ours_;
  std::string tail_;
  uint64_t written_ = 0;
};

struct PlannedPack {
  std::string given;  // the item as given, to name it
  PackItem item;
  std::vector<TarEntry> entries;  // for a folder
  uint64_t size = 0;              // for a file: its length when planned
  PackFacts facts;                // for the record
  PackContents contents;          // for the setup program's verdict
  std::vector<std::string> ours;  // installers and stubs of ours it is or holds, in words
};

std::string ReadStub(const fs::path& path) {
  File file = File::OpenRead(path.string());
  if (!file.IsOpen()) Refuse(path, "cannot be read: " + LastErrorText());
  const PeImage image = ReadPeImage(file);
  if (!image.isPe32) Refuse(path, "the stub is not a PE32 executable: " + image.problem);
  const StubVersion version = ReadStubVersion(file);
  if (!IsInstallerStub(version))
    Refuse(path, "not this product's installer stub: it is " + ProgramInWords(version) +
                     "; give the stub the Windows build makes (kxstub.exe)");
  if (image.certificateOffset != 0)
    Refuse(path, "the stub is signed; build from the unsigned stub and sign the installer");
  if (LocatePayloadEnd(file) != kNotFound)
    Refuse(path, "the stub already carries a payload (it ends with the end marker)");
  const int64_t size = file.Size();
  std::string bytes(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
  if (size < 0 || file.Seek(0, SeekOrigin::Begin) != 0 ||
      file.Read(bytes.data(), static_cast<int32_t>(size)) != size)
    Refuse(path, "cannot be read");
  const size_t at = bytes.find(Markers().start);
  if (at != std::string::npos)
    Refuse(path, "the stub already carries a payload (the start marker stands at byte " +
                     std::to_string(at) + ")");
  return bytes;
}

// The folder's tar, as the installer will read it: each entry through the
// installer's own check, which also counts what the tar delivers.
void PlanFolder(PlannedPack& pack, Codec codec, const TarRules& rules) {
  pack.entries = CollectTarEntries(pack.item.path);
  TarEntryCheck check(rules);
  for (const TarEntry& e : pack.entries) {
    TTarDirRec entry;
    entry.EntryName = e.name;
    entry.EntryType = e.isDirectory ? tetDirectory : tetRegular;
    entry.DataSize = static_cast<int64_t>(e.size);
    const std::string reason = check.Check(entry);
    if (!reason.empty())
      Refuse(e.source, "the installer would refuse its entry \"" + e.name + "\" in " + pack.item.name +
                           ": " + reason);
  }
  pack.facts.delivered = check.delivered();
  pack.facts.expanded = static_cast<int64_t>(LayoutOf(pack.entries).size);
  pack.facts.oneGzipMember = codec == Codec::kGzip;  // the gzip writer makes one member
  pack.contents.holdsTar = true;
  for (const TarEntry& e : pack.entries) {
    pack.contents.items.push_back({e.name, static_cast<int64_t>(e.size), ""});
    if (!e.isDirectory && EntryLandsOnSetup(e.name))
      pack.contents.items.back().head = ReadBytesAt(e.source.string(), 0, kProgramHeadBytes);
  }
}

std::string WithoutFullStop(std::string text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// A compressed file, expanded on trial as the installer would expand it.
// Without a record the installer takes a gzip pack that is not whole gzip
// (it copies it through, or drops bytes after its members): built all the
// same, with a warning.
void PlanCompressedFile(PlannedPack& pack, bool record, std::vector<std::string>& warnings,
                        const TarRules& rules) {
  const std::string path = pack.item.path.string();
  const std::string& name = pack.item.name;
  ExpansionBounds whole;
  whole.whole = true;
  TrialFacts trial;
  try {
    trial = TryExpansion(name, path, whole, rules);
  } catch (const DamagedData& e) {
    const std::string why = WithoutFullStop(e.what());
    if (record) Refuse(pack.item.path, why + "; the installer would report a damaged archive");
    trial = TryExpansion(name, path, ExpansionBounds(), rules);
    warnings.push_back("warning: " + path + ": " + why +
                       "; the installer takes it as it is only without an integrity record");
  }
  if (!trial.tar.refused.empty())
    Refuse(pack.item.path, "the installer would refuse its tar's " + trial.tar.refused);
  pack.facts.expanded = trial.expanded;
  pack.facts.delivered = trial.tar.delivered;
  pack.facts.oneGzipMember = trial.members == 1 && GzipHeaderWithin(path, kPackEndsSize);
  pack.contents.holdsTar = PackKindOf(name)->holdsTar;
  pack.contents.items = trial.tar.items;
}

void PlanFile(PlannedPack& pack, bool record, std::vector<std::string>& warnings, TarRules rules) {
  pack.size = fs::file_size(pack.item.path);
  pack.contents.length = static_cast<int64_t>(pack.size);
  if (CodecPackKindOf(pack.item.name)) return PlanCompressedFile(pack, record, warnings, rules);
  if (!PackKindOf(pack.item.name)) {  // a pack that stays as it is
    if (PackLandsOnSetup(pack.item.name))
      pack.contents.head = ReadBytesAt(pack.item.path.string(), 0, kProgramHeadBytes);
    return;
  }
  rules.ownFile = TarFileOfPack(pack.item.name);
  const TarListing tar = ListTar(pack.item.path.string(), rules);
  if (!tar.refused.empty())
    Refuse(pack.item.path, "the installer would refuse its tar's " + tar.refused);
  pack.facts.delivered = tar.delivered;
  pack.contents.holdsTar = true;
  pack.contents.items = tar.items;
}

// An installer (or the stub) among the inputs is packed like any file, but
// said in words: often it is a leftover, the output of an earlier build.
void TellOurProgram(PlannedPack& pack, const std::string& file, std::vector<std::string>& warnings) {
  const std::string words = OursInWords(file);
  if (words.empty()) return;
  pack.ours.push_back(file + " is " + words);
  warnings.push_back("warning: " + file + " is " + words + "; it goes into " + pack.item.name +
                     " as it is");
}

std::vector<PlannedPack> PlanPacks(const BuildRequest& request, std::vector<std::string>& warnings) {
  const Codec codec = request.codec.codec;
  const std::string tarExtension = TarPackExtension(codec);
  std::vector<PlannedPack> packs;
  std::set<std::string> names;
  for (const std::string& text : request.items) {
    PlannedPack pack;
    pack.given = text;
    pack.item = ParseItem(text, tarExtension);
    const PackItem& item = pack.item;
    if (!fs::exists(item.path)) Refuse(item.path, "no such file or folder");
    const std::string problem = PackNameProblem(item.name);
    if (!problem.empty()) Refuse(item.path, "pack name \"" + item.name + "\": " + problem);
    if (!names.insert(FoldCase(item.name)).second)
      Refuse(item.path, "pack name \"" + item.name +
                            "\": another pack has this name (case ignored); one would overwrite "
                            "the other in the work directory");
    if (item.isFolder && PackExtension(item.name) != tarExtension)
      Refuse(item.path, "pack name \"" + item.name + "\": a folder becomes a " +
                            CodecName(codec) +
                            "-compressed tar, which the installer expands only under a name "
                            "ending in \"" + tarExtension + "\"");
    pack.contents.name = item.name;
    packs.push_back(std::move(pack));
  }
  std::vector<TExtraPack> table;
  for (const PlannedPack& p : packs) table.push_back(TExtraPack{p.item.name});
  const std::string problem = PackTableProblem(table);
  if (!problem.empty()) throw Error("the installer would refuse these packs: " + problem);
  // The names are sound: now what the packs hold, each tar kept off the
  // packs after it that are still to be expanded, as the installer keeps it.
  for (size_t i = 0; i < packs.size(); ++i) {
    const TarRules rules = LaterPackRules(table, i);
    if (packs[i].item.isFolder)
      PlanFolder(packs[i], codec, rules);
    else
      PlanFile(packs[i], request.record, warnings, rules);
    // A folder's files are judged as they are packed: no second opening of each.
    if (!packs[i].item.isFolder) TellOurProgram(packs[i], packs[i].item.path.u8string(), warnings);
  }
  return packs;
}

// The check `verify` ends with: the installer must start setup.exe, unless
// the request says an installer without it is meant.
void CheckSetupProgram(const BuildRequest& request, const std::vector<PlannedPack>& packs,
                       std::vector<std::string>& warnings) {
  std::vector<PackContents> contents;
  for (const PlannedPack& p : packs) contents.push_back(p.contents);
  const SetupVerdict verdict = JudgeSetup(contents);
  if (!verdict.warning.empty()) warnings.push_back("warning: " + verdict.warning);
  if (verdict.starts) return;
  const std::string what = "the installer would not start setup.exe: " + verdict.why;
  if (!request.withoutSetup)
    throw Error(what + " (build with --without-setup if an installer without it is meant)");
  warnings.push_back("warning: " + what);
}

// Two items that leave the same file: refused unless the request says it is
// meant; a file of one where another makes a folder: always refused.
void CheckOverlaps(const BuildRequest& request, const std::vector<PlannedPack>& packs,
                   std::vector<std::string>& warnings) {
  std::vector<DeliveredItem> items;
  for (const PlannedPack& p : packs) items.push_back({p.given, p.contents});
  const OverlapVerdict verdict = FindOverlaps(items);
  if (!verdict.conflicts.empty()) throw Error(verdict.conflicts.front());
  if (verdict.overlaps.empty()) return;
  if (!request.allowOverlap)
    throw Error(verdict.overlaps.front() + " (build with --allow-overlap if that is meant)");
  for (const std::string& overlap : verdict.overlaps) warnings.push_back("warning: " + overlap);
}

uint64_t WritePack(StagedOutput& out, PlannedPack& pack, bool isLast, const CodecChoice& codec,
                   BuildProgress& progress, std::vector<std::string>& warnings) {
  const PackMarkers& markers = Markers();
  out.Write(markers.start);
  out.Write(std::string_view("\x40\0", 1));
  out.Write(pack.item.name + "\n");
  PackDataSink data(out, pack.item.path, pack.ours);
  const FileWritten tell = [&](const TarEntry& entry, std::string_view head) {
    if (head == "MZ") TellOurProgram(pack, entry.source.u8string(), warnings);
  };
  if (pack.item.isFolder)
    WriteFolderPack(pack.entries, codec, progress, data, tell);
  else
    WriteFilePack(pack.item.path, pack.size, progress, data);
  // A signed installer's last end marker is looked for in the 14 bytes before
  // the certificate table; data ending in the end marker would be taken for it.
  if (isLast && data.EndsWith(markers.end))
    Refuse(pack.item.path, "the last pack's data ends with the end marker \"" + markers.end +
                               "\"; once signed, the installer would cut the pack short");
  out.Write(markers.end);
  return data.written();
}

// Whether `file` would stand inside `folder`, whatever links or letter case
// lead there.
bool LiesWithin(const fs::path& file, const fs::path& folder) {
  std::error_code error;
  // Without a trailing delimiter: the Windows C runtime finds no "app/".
  fs::path whole = fs::absolute(folder, error).lexically_normal();
  if (!whole.has_filename() && whole.has_relative_path()) whole = whole.parent_path();
  fs::path at = fs::weakly_canonical(fs::absolute(file).parent_path(), error);
  for (;;) {
    if (fs::equivalent(at, whole, error)) return true;
    if (at == at.parent_path() || at.empty()) return false;
    at = at.parent_path();
  }
}

// The output written into an input folder replaces the app's own files, or
// goes into the next build's packs; over an input file or the stub, it
// destroys what it is built from.
void RefuseOutputAmongInputs(const BuildRequest& request) {
  const fs::path& out = request.output;
  std::error_code error;
  if (fs::equivalent(out, request.stub, error))
    Refuse(out, "the output is the stub " + request.stub.string() +
                    ": the build would destroy it; name another output");
  for (const std::string& text : request.items) {
    const PackItem item = ParseItem(text);
    if (!fs::exists(item.path, error)) continue;
    if (item.isFolder && LiesWithin(out, item.path))
      Refuse(out, "the output lies inside the input folder " + item.path.string() +
                      ": it would replace the app's own files or go into the next build; write it "
                      "outside that folder");
    if (!item.isFolder && fs::equivalent(out, item.path, error))
      Refuse(out, "the output is the input file " + item.path.string() +
                      ": the build would destroy it; name another output");
  }
}

// Named as what it is, before anything is written beside it.
void RefuseMissingOutputFolder(const fs::path& output) {
  const fs::path folder = output.has_parent_path() ? output.parent_path() : fs::path(".");
  if (!fs::is_directory(folder))
    Refuse(folder, "the output folder does not exist");
}

BuildProgress MakeProgress(const BuildRequest& request, const std::vector<PlannedPack>& packs) {
  uint64_t files = 0, bytes = 0;
  for (const PlannedPack& pack : packs) {
    if (!pack.item.isFolder) {
      ++files;
      bytes += fs::file_size(pack.item.path);
      continue;
    }
    const TarLayout layout = LayoutOf(pack.entries);
    files += layout.fileEnds.size();
    bytes += layout.size;
  }
  static std::ostream quiet(nullptr);
  return BuildProgress(request.progress ? *request.progress : quiet, request.progress != nullptr,
                       files, bytes);
}

}  // namespace

PackItem ParseItem(const std::string& text, const std::string& folderExtension) {
  PackItem item;
  const size_t eq = text.find('=');
  if (eq == std::string::npos || fs::exists(fs::u8path(text))) {
    item.path = fs::u8path(text);
  } else {
    item.name = text.substr(0, eq);
    item.path = fs::u8path(text.substr(eq + 1));
  }
  item.isFolder = fs::is_directory(item.path);
  if (item.name.empty() && eq == std::string::npos) {
    const fs::path full = fs::weakly_canonical(fs::absolute(item.path));
    item.name = full.filename().string() + (item.isFolder ? folderExtension : "");
  }
  return item;
}

std::string PackNameProblem(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
    return "a pack name is a plain file name, without \"/\" or \"\\\"";
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return "the name holds control bytes";
  if (static_cast<unsigned char>(name.front()) <= 0x20 ||
      static_cast<unsigned char>(name.back()) <= 0x20)
    return "the installer trims leading and trailing blanks from pack names";
  if (FoldCase(name) == kPackRecordName)
    return "the name is reserved for the integrity record the builder writes";
  if (name.find(Markers().start) != std::string::npos)
    return "the name holds the start marker; the installer would split the pack there";
  if (!IsSafeRelativeName(name))
    return "the installer would refuse the name (one of :*?\"<>|, a trailing dot, \"..\" or a "
           "device name)";
  return "";
}

BuildSummary BuildInstaller(const BuildRequest& request) {
  if (request.items.empty()) throw Error("no packs given: name at least one file or folder");
  // The record takes one of the table's places.
  const size_t most = static_cast<size_t>(kMaxPacks) - (request.record ? 1 : 0);
  if (request.items.size() > most)
    throw Error(std::to_string(request.items.size()) + " packs given (" + request.items[most] +
                " is pack " + std::to_string(most + 1) + "); an installer holds at most " +
                std::to_string(kMaxPacks) + " packs" +
                (request.record ? ", the integrity record among them (--no-record frees its place)"
                                : ""));
  RefuseMissingOutputFolder(request.output);
  RefuseOutputAmongInputs(request);
  std::string stub = StampStub(ReadStub(request.stub), request.stamp, request.stub.string());
  // A stamped stub is ours to change: its checksum is made right for the
  // whole installer (the field is summed as zero, then written).
  const size_t checksumAt = request.stamp.Any() ? ReadPeLayout(stub)->ChecksumAt() : 0;
  if (checksumAt) PutLe32(stub, checksumAt, 0);
  BuildSummary summary;
  std::vector<PlannedPack> packs = PlanPacks(request, summary.warnings);
  CheckOverlaps(request, packs, summary.warnings);
  CheckSetupProgram(request, packs, summary.warnings);
  BuildProgress progress = MakeProgress(request, packs);
  // With a record, the packs go to a spool first: the record before them
  // is computed from what the stub will read there.
  StagedOutput spool(request.record ? fs::u8path(request.output.string() + ".packs")
                                    : request.output);
  if (checksumAt && !request.record) spool.KeepChecksum(checksumAt);
  spool.Write(stub);
  for (size_t i = 0; i < packs.size(); ++i)
    summary.packDataBytes +=
        WritePack(spool, packs[i], i + 1 == packs.size(), request.codec, progress, summary.warnings);
  progress.Finish();
  summary.packs = packs.size();
  summary.packedBytes = progress.bytes();
  if (!request.record) {
    spool.Commit();
    summary.installerBytes = spool.size();
    return summary;
  }
  const std::string& spooled = spool.Close();
  std::vector<PackFacts> facts;
  for (const PlannedPack& p : packs) facts.push_back(p.facts);
  StagedOutput out(request.output);
  if (checksumAt) out.KeepChecksum(checksumAt);
  out.Write(stub);
  out.Write(RecordPackFor(spooled, facts));
  PourFileFrom(fs::u8path(spooled), stub.size(), out);
  out.Commit();
  summary.installerBytes = out.size();
  return summary;
}

}  // namespace kx::tools
