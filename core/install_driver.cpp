#include "core/install_driver.h"

#include "core/pack_dispatch.h"
#include "core/pack_record_check.h"
#include "core/pack_targets.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"

namespace kx {

namespace {

constexpr const char* kSetupProgram = "setup.exe";
constexpr const char* kDebugSource = "test\\autoinstall.exe";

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

TInstallDriver::TInstallDriver(TInstallHost& host, TRunSettings settings)
    : host_(host), settings_(std::move(settings)), progress_(host) {}

std::string TInstallDriver::SourceFile() const {
  if (!settings_.debug) return settings_.programPath;
  return DirectoryOf(settings_.programPath) + kDebugSource;
}

void TInstallDriver::RemoveWorkDirectory() {
  const std::string& dir = settings_.workDir;
  ClearWorkDirectory(dir);
  const size_t cut = dir.rfind('\\');
  if (cut == std::string::npos) return;
  SetCurrentDir(dir.substr(0, cut));
  RemoveEmptyDirectory(dir.substr(cut + 1));
}

TExtractResult TInstallDriver::ExtractPacks() {
  BusyScope busy(host_);
  File file = File::OpenRead(SourceFile());
  if (!file.IsOpen() || file.Seek(0, SeekOrigin::End) < 0) {
    ShowStop(Msg(G_Lang_ErroreDecompressione),
             Msg(G_Lang_FileDanneggiato) + "\r\n\r\n" + Msg(G_Lang_RiscaricaTutto1));
    RemoveWorkDirectory();
    return TExtractResult::RunEnded;
  }
  const int32_t payloadEnd = LocatePayloadEnd(file);
  if (payloadEnd == kNotFound) return TExtractResult::PayloadDamaged;

  file.Seek(0, SeekOrigin::Begin);
  host_.SetStatus(Msg(G_Lang_VerificaArchivio));
  scan_.progress = [this, payloadEnd](int32_t position) { progress_.Step(position, payloadEnd); };
  progress_.Start(payloadEnd, ScanPlan(payloadEnd));
  host_.ProcessMessages();
  scan_.scanPosition = 0;
  if (BuildPackTable(file, payloadEnd, scan_) == kDamagedPayload) return TExtractResult::PayloadDamaged;
  // The integrity record, when the payload has one, leaves the table here.
  TPackRecordCheck record;
  if (record.Begin(file, scan_.table) == RecordState::Damaged) return TExtractResult::PayloadDamaged;
  recorded_ = record.present();
  if (!PackTableProblem(scan_.table).empty()) return TExtractResult::PayloadDamaged;
  progress_.Plan(PacksPlan(scan_.table));

  host_.SetStatus(Msg(G_Lang_EstrazioneFile));
  host_.ProcessMessages();
  for (size_t i = 0; i < scan_.table.size(); ++i) {
    CopyPackToWorkDir(scan_.table[i], file, settings_.workDir, record.Observe(i), &progress_);
    if (!record.Matches(i, scan_.table[i].Name)) {
      ClearWorkDirectory(settings_.workDir);
      return TExtractResult::PayloadDamaged;
    }
    progress_.NextPhase();
    host_.ProcessMessages();
  }
  file.Close();
  host_.SetStatus(Msg(G_Lang_AvvioSetup));
  host_.ProcessMessages();
  return TExtractResult::PacksInPlace;
}

void TInstallDriver::ShowStop(const std::string& caption, const std::string& text) {
  try {
    host_.ShowStop(caption, text);
  } catch (const std::exception&) {
    // A box that cannot be shown (no window can be made) must not keep the
    // run from ending: the main window refuses to close by itself.
  }
}

void TInstallDriver::Fail(std::string_view caption, const std::string& text) {
  ShowStop(Msg(caption), text);
}

void TInstallDriver::FailDamaged() {
  Fail(G_Lang_Attenzione, Msg(G_Lang_ArchivioDanneggiato) + "\r\n\r\n" + Msg(G_Lang_RiscaricaTutto2));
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
  }
  // Every way out of the run ends the application, once, also one that raised.
  host_.Terminate();
}

void TInstallDriver::RunAndReport() {
  try {
    Run();
  } catch (const DamagedData&) {
    // The download is at fault, as when the payload itself is damaged. A
    // payload with an integrity record promises whole packs or none.
    if (recorded_) ClearWorkDirectory(settings_.workDir);
    FailDamaged();
  } catch (const std::exception& e) {
    // A pack that cannot be written or read whole ends the run: the setup
    // program must never start with half of its files. The headline is in
    // the build's language; the file and the system's reason follow.
    Fail(G_Lang_Errore, Msg(G_Lang_ErroreCartella) + "\r\n\r\n" + e.what());
  }
}

void TInstallDriver::Run() {
  const TExtractResult extracted = ExtractPacks();
  if (extracted == TExtractResult::RunEnded) return;
  if (extracted == TExtractResult::PayloadDamaged) return FailDamaged();
  if (!SetCurrentDir(settings_.workDir)) return Fail(G_Lang_Errore, Msg(G_Lang_ErroreCartella));
  for (const TExtraPack& pack : scan_.table) {
    DispatchPack(settings_.workDir, pack.Name, &progress_);
    progress_.NextPhase();
    host_.ProcessMessages();
  }
  const std::string setup = settings_.workDir + "\\" + kSetupProgram;
  int left = 0, top = 0;
  host_.WindowOrigin(left, top);
  if (!host_.StartProgram(setup, SetupParameters(left, top, settings_.arguments), settings_.workDir))
    return Fail(G_Lang_Attenzione, Msg(G_Lang_SetupNonTrovato));
}

}  // namespace kx
