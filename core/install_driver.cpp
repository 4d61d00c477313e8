#include "core/install_driver.h"

#include <utility>

#include "core/pack_dispatch.h"
#include "core/pack_record_check.h"
#include "core/pack_stream.h"
#include "core/pack_targets.h"
#include "core/space_plan.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
#include "platform/held_retry.h"
#include "platform/remove_tree.h"

namespace kx {

namespace {

constexpr const char* kSetupProgram = "setup.exe";
constexpr const char* kDebugSource = "test\\autoinstall.exe";
// After a waited run, how long a file setup.exe's end left held (its own
// image, a scanner's look) gets before the second and last try: 13 rounds of
// the longest pause, the window answering.
constexpr int kReleaseRounds = 13;

std::string Msg(std::string_view key) { return GetLangMsg(key); }

std::string DirectoryOf(const std::string& path) {
  const size_t cut = path.rfind('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Puts the cursor back, however ExtractPacks ends.
struct BusyScope {
  TInstallHost& host;
  explicit BusyScope(TInstallHost& h) : host(h) { host.SetBusy(true); }
  ~BusyScope() { host.SetBusy(false); }
};

}  // namespace

std::string SetupParameters(int left, int top, const std::vector<std::string>& arguments) {
  std::string p = "/p " + std::to_string(left) + "," + std::to_string(top);
  for (const std::string& a : arguments) p += " \"" + a + "\"";
  return p;
}

void ClearWorkDirectory(const std::string& directory) {
  for (const DirEntry& e : ListDirectory(directory))
    if (!e.isDirectory && !e.isHiddenOrSystem) RemoveFile(directory + "\\" + e.name);
}

std::string SpaceShortText(const std::string& root, int64_t needed, int64_t free) {
  // Needed rounded up and free rounded down: the two never read alike.
  return FillFields(Msg(G_Lang_SpazioInsufficiente),
                    {root, ReadableSize(needed, true), ReadableSize(free, false)});
}

TInstallDriver::TInstallDriver(TInstallHost& host, TRunSettings settings)
    : host_(host), settings_(std::move(settings)), progress_(host) {}

std::string TInstallDriver::SourceFile() const {
  if (!settings_.debug) return settings_.programPath;
  return DirectoryOf(settings_.programPath) + kDebugSource;
}

void TInstallDriver::RemoveWorkDirectory() {
  const std::string& dir = settings_.workDir;
  ClearWorkDirectory(dir);
  // Out of it first: Windows keeps the current directory from going.
  const size_t cut = dir.rfind('\\');
  if (cut == std::string::npos) return;
  SetCurrentDir(dir.substr(0, cut));
  RemoveEmptyDirectory(dir.substr(cut + 1));
}

void TInstallDriver::RemoveWorkDirectoryIfEmpty() {
  if (ListDirectory(settings_.workDir).empty()) RemoveWorkDirectory();
}

namespace {

// Everything below `directory` and the directory itself, but what is held
// now: true when it is gone.
bool RemoveWhatIsFree(const std::string& directory) {
  TakeFirstAnswer first;
  RemoveTreeContents(directory);
  return RemoveEmptyDirectory(directory) || !DirectoryExists(directory);
}

}  // namespace

// Files that a process setup.exe left running still holds stay, and nothing
// is said about them but the log's line: the run went as it should.
void TInstallDriver::RemoveWorkDirectoryAfterWait() {
  const std::string& dir = settings_.workDir;
  if (settings_.noDelete) return Note("work directory kept (--nodelete): " + dir);
  // Out of it first: Windows keeps the current directory from going.
  const size_t cut = dir.rfind('\\');
  if (cut != std::string::npos) SetCurrentDir(dir.substr(0, cut));
  if (!RemoveWhatIsFree(dir)) {
    for (int i = 0; i < kReleaseRounds; ++i) PauseFor(kLongestPauseMs);
    RemoveWhatIsFree(dir);
  }
  Note(DirectoryExists(dir) ? "work directory kept in part, its files still in use: " + dir
                            : "work directory removed: " + dir);
}

bool TInstallDriver::RoomForTheRun(const TPackRecordCheck& record) {
  std::vector<int64_t> expanded, delivered;
  for (size_t i = 0; record.present() && i < record.packCount(); ++i) {
    if (record.version() >= 2) expanded.push_back(record.recorded(i).expanded);
    if (record.version() >= 3) delivered.push_back(record.recorded(i).delivered);
  }
  const SpaceNeed need = PlanSpace(scan_.table, expanded, delivered);
  const VolumeSpace volume = host_.WorkVolume(settings_.workDir);
  // A volume that does not say how much it holds is left to the run.
  if (volume.freeBytes < 0 || volume.freeBytes >= need.Total()) return true;
  Fail(TOutcome::DiskSpaceShort, G_Lang_Errore, SpaceShortText(volume.root, need.Total(), volume.freeBytes),
       std::to_string(need.Total()) + " bytes needed on " + volume.root + ", " +
           std::to_string(volume.freeBytes) + " free");
  RemoveWorkDirectory();
  return false;
}

TExtractResult TInstallDriver::ExtractPacks() {
  BusyScope busy(host_);
  File file = File::OpenRead(SourceFile());
  if (!file.IsOpen() || file.Seek(0, SeekOrigin::End) < 0) {
    Fail(TOutcome::SourceUnreadable, G_Lang_ErroreDecompressione,
         Msg(G_Lang_FileDanneggiato) + "\r\n\r\n" + Msg(G_Lang_RiscaricaTutto1),
         SourceFile() + ": " + LastErrorText());
    RemoveWorkDirectory();
    return TExtractResult::RunEnded;
  }
  const int64_t payloadEnd = LocatePayloadEnd(file);
  if (payloadEnd == kNotFound) return TExtractResult::PayloadDamaged;

  file.Seek(0, SeekOrigin::Begin);
  Note("checking the packs of " + SourceFile());
  host_.SetStatus(Msg(G_Lang_VerificaArchivio));
  scan_.progress = [this, payloadEnd](int64_t position) { progress_.Step(position, payloadEnd); };
  progress_.Start(payloadEnd, ScanPlan(payloadEnd));
  host_.ProcessMessages();
  scan_.scanPosition = 0;
  if (BuildPackTable(file, payloadEnd, scan_) == kDamagedPayload) return TExtractResult::PayloadDamaged;
  // The integrity record, when the payload has one, leaves the table here.
  TPackRecordCheck record;
  if (record.Begin(file, scan_.table) == RecordState::Damaged) return TExtractResult::PayloadDamaged;
  recorded_ = record.present();
  if (!PackTableProblem(scan_.table).empty()) return TExtractResult::PayloadDamaged;
  bounds_.clear();
  tarRules_.clear();
  for (size_t i = 0; i < scan_.table.size(); ++i) {
    bounds_.push_back(record.Bounds(i));
    TarRules rules = LaterPackRules(scan_.table, i);
    rules.budget = record.Delivered(i);
    rules.room = [this] { return host_.WorkVolume(settings_.workDir); };
    tarRules_.push_back(std::move(rules));
  }
  if (!RoomForTheRun(record)) return TExtractResult::RunEnded;
  progress_.Plan(PacksPlan(scan_.table, recorded_));

  // The status stays through the expansion, the longest step of a large run.
  const size_t packs = scan_.table.size();
  Note("copying " + std::to_string(packs) + (packs == 1 ? " pack into " : " packs into ") + settings_.workDir);
  host_.SetStatus(Msg(G_Lang_EstrazioneFile));
  host_.ProcessMessages();
  for (size_t i = 0; i < scan_.table.size(); ++i) {
    if (IsStreamedPack(scan_.table[i].Name))
      SumStreamedPack(scan_.table[i], file, record.Observe(i));
    else
      CopyPackToWorkDir(scan_.table[i], file, settings_.workDir, record.Observe(i), &progress_);
    if (!record.Matches(i, scan_.table[i].Name)) {
      RemoveTreeContents(settings_.workDir);
      return TExtractResult::PayloadDamaged;
    }
    progress_.NextPhase();
    host_.ProcessMessages();
  }
  file.Close();
  return TExtractResult::PacksInPlace;
}

// A streamed pack is not copied, but its bytes still meet the integrity
// record in full before any file of the run is written: a damaged download
// then writes nothing at all. Read from the system's cache right after the
// scan, that costs a small part of the decoding (bench/bench_stream.sh).
void TInstallDriver::SumStreamedPack(const TExtraPack& entry, File& file, const CopyObserver& sum) {
  if (!sum) return;  // no record: the codec's own checks are all there is
  constexpr int32_t kSumBlock = 1 << 20;
  const int64_t length = PackLength(entry);
  const PackRead read = ReadPackData(entry, file, kSumBlock, [&](int64_t at, const char* data, int32_t count) {
    sum(at, data, count);
    progress_.Step(at + count, length);
  });
  if (read != PackRead::kWhole)
    throw DamagedData("Cannot read the pack \"" + entry.Name + "\" whole.");
}

void TInstallDriver::ShowStop(const std::string& caption, const std::string& text) {
  try {
    host_.ShowStop(caption, text);
  } catch (const std::exception&) {
    // A box that cannot be shown (no window can be made) must not keep the
    // run from ending: the main window refuses to close by itself.
  }
}

void TInstallDriver::Note(const std::string& line) {
  try {
    host_.Note(line);
  } catch (const std::exception&) {
    // The log is a help, never a reason for the run to stop.
  }
}

void TInstallDriver::Ended(TOutcome outcome, uint32_t exitCode) {
  outcome_ = outcome;
  exitCode_ = exitCode;
}

void TInstallDriver::Fail(TOutcome outcome, std::string_view caption, const std::string& text,
                          const std::string& detail) {
  failed_ = true;
  Ended(outcome, ExitCodeOf(outcome));
  Note("failed: " + std::string(OutcomeWords(outcome)) + (detail.empty() ? "" : ": " + detail));
  ShowStop(Msg(caption), text);
}

void TInstallDriver::FailDamaged(const std::string& detail) {
  Fail(TOutcome::DownloadDamaged, G_Lang_Attenzione,
       Msg(G_Lang_ArchivioDanneggiato) + "\r\n\r\n" + Msg(G_Lang_RiscaricaTutto2), detail);
}

void TInstallDriver::goSetup() {
  // Activation comes again while the run processes messages (after a
  // message box, say); the run happens once.
  if (started_) return;
  started_ = true;
  try {
    RunAndReport();
  } catch (...) {
    // Nothing leaves the run: what could be reported was.
    failed_ = true;
  }
  // A caller that waits wants nothing left behind, whatever the outcome;
  // but a setup.exe that may still run keeps its files.
  if (settings_.wait && outcome_ == TOutcome::SetupNotAwaited) {
    Note("work directory kept, setup.exe may still run: " + settings_.workDir);
  } else if (settings_.wait) {
    RemoveWorkDirectoryAfterWait();
  } else if (failed_) {
    RemoveWorkDirectoryIfEmpty();
  }
  // Every way out of the run ends the application, once, also one that raised.
  host_.Terminate();
}

void TInstallDriver::RunAndReport() {
  try {
    Run();
  } catch (const DamagedData& e) {
    // The download is at fault, as when the payload itself is damaged. A
    // payload with an integrity record promises whole packs or none: what
    // was extracted goes too, folders and all, never through a link.
    // A streamed pack's codec finds damage only at its stream's end, its
    // files already written: they go too.
    if (recorded_ || streamed_) RemoveTreeContents(settings_.workDir);
    FailDamaged(e.what());
  } catch (const SpaceShort& e) {
    // A tar's hard-link copy that would not fit, known before it is
    // written: the space report, and nothing of the run left behind.
    RemoveTreeContents(settings_.workDir);
    const VolumeSpace& v = e.volume();
    Fail(TOutcome::DiskSpaceShort, G_Lang_Errore, SpaceShortText(v.root, e.needed(), v.freeBytes),
         e.what());
  } catch (const Error& e) {
    // A pack that cannot be written or read whole ends the run: the setup
    // program must never start with half of its files. The headline is in
    // the build's language; the file and the system's reason follow.
    Fail(TOutcome::WriteFailed, G_Lang_Errore, Msg(G_Lang_ErroreCartella) + "\r\n\r\n" + e.what(),
         e.what());
  } catch (const std::exception& e) {
    // Out of memory, say: the same report, under its own code.
    Fail(TOutcome::UnexpectedError, G_Lang_Errore, Msg(G_Lang_ErroreCartella) + "\r\n\r\n" + e.what(),
         e.what());
  }
}

void TInstallDriver::Run() {
  const TExtractResult extracted = ExtractPacks();
  if (extracted == TExtractResult::RunEnded) return;
  if (extracted == TExtractResult::PayloadDamaged) return FailDamaged();
  if (!SetCurrentDir(settings_.workDir))
    return Fail(TOutcome::WorkDirNotEntered, G_Lang_Errore, Msg(G_Lang_ErroreCartella),
                settings_.workDir + ": " + LastErrorText());
  Note("expanding the packs");
  for (size_t i = 0; i < scan_.table.size(); ++i) {
    const TExtraPack& pack = scan_.table[i];
    if (IsStreamedPack(pack.Name)) {
      streamed_ = true;
      const StreamSpan span{SourceFile(), pack.DataStart, PackLength(pack)};
      StreamPack(span, settings_.workDir, pack.Name, &progress_, bounds_.at(i), PipeShape(),
                 tarRules_.at(i));
    } else {
      DispatchPack(settings_.workDir, pack.Name, &progress_, bounds_.at(i), tarRules_.at(i));
    }
    progress_.NextPhase();
    host_.ProcessMessages();
  }
  host_.SetStatus(Msg(G_Lang_AvvioSetup));
  host_.ProcessMessages();
  StartSetup();
}

void TInstallDriver::StartSetup() {
  const std::string setup = settings_.workDir + "\\" + kSetupProgram;
  int left = 0, top = 0;
  host_.WindowOrigin(left, top);
  const std::string parameters = SetupParameters(left, top, settings_.arguments);
  Note("starting " + setup + " " + parameters);
  const TProgramStart start = host_.StartProgram(setup, parameters, settings_.workDir, settings_.wait);
  if (!start.started) return FailStart(setup, start);
  if (settings_.wait) return WaitForSetup();
  Note("setup.exe started");
  Ended(TOutcome::SetupStarted, ExitCodeOf(TOutcome::SetupStarted));
}

// The window stays, saying what it waits for: setup.exe opens where the
// window stands, so it covers it, and whoever moves setup.exe aside sees the
// installer is not done yet.
void TInstallDriver::WaitForSetup() {
  host_.SetStatus(Msg(G_Lang_AttesaSetup));
  Note("setup.exe started; waiting for it to end");
  uint32_t exitCode = 0;
  if (!host_.WaitForProgram(exitCode)) {
    // setup.exe runs: no box, only the code and the log say it.
    failed_ = true;
    Ended(TOutcome::SetupNotAwaited, ExitCodeOf(TOutcome::SetupNotAwaited));
    return Note("failed: " + std::string(OutcomeWords(TOutcome::SetupNotAwaited)));
  }
  Note("setup.exe ended with exit code " + std::to_string(exitCode));
  Ended(TOutcome::SetupEnded, exitCode);
}

void TInstallDriver::FailStart(const std::string& setup, const TProgramStart& start) {
  const std::string detail = setup + (start.reason.empty() ? "" : ": " + start.reason);
  if (start.error == kErrorAccessDisabledByPolicy) {
    // Not "not found": the user's administrator can act on the system's own words.
    std::string text = Msg(G_Lang_SetupBloccato) + "\r\n\r\n" + setup;
    if (!start.reason.empty()) text += "\r\n\r\n" + start.reason;
    // The way out, where the policy forbids programs in the temp folder.
    text += "\r\n\r\n" + Msg(G_Lang_SuggerimentoCartella);
    return Fail(TOutcome::SetupBlockedByPolicy, G_Lang_Attenzione, text, detail);
  }
  const TOutcome outcome = FileExists(setup) ? TOutcome::SetupNotStartable : TOutcome::SetupMissing;
  Fail(outcome, G_Lang_Attenzione, Msg(G_Lang_SetupNonTrovato), detail);
}

}  // namespace kx
