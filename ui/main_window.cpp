#include "ui/main_window.h"

#include <windows.h>
#include <shellapi.h>

#include "core/run_log.h"
#include "core/switches.h"
#include "core/work_dir.h"
#include "framework/application.h"
#include "framework/dpi_scale.h"
#include "i18n/build_settings.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
#include "platform/program.h"
#include "platform/wide_path_win32.h"
#include "skin/skin_assign.h"
#include "skin/skin_properties.h"
#include "ui/banners.h"
#include "ui/message_box.h"

namespace kx {

const char* const kMakerSite = "https://www.norvelcast.example/";

void ShowWorkDirectoryNotice(const std::string& workDir) {
  MsgBox(GetLangMsg(G_Lang_AnnotareIlPath) + "\r\n" + workDir, Application().Title(), MB_OK | MB_ICONINFORMATION);
}

TfmMain::TfmMain(TComponent* owner) : TTForm(owner) {
  Handler("FormCreate", &TfmMain::FormCreate);
  Handler("FormShow", &TfmMain::FormShow);
  Handler("FormActivate", &TfmMain::FormActivate);
  Handler("FormCloseQuery", &TfmMain::FormCloseQuery);
  Handler("FormDestroy", &TfmMain::FormDestroy);
  Handler("imgFooterClick", &TfmMain::imgFooterClick);
  Handler("lblNorvelcastClick", &TfmMain::lblNorvelcastClick);
}

TfmMain::~TfmMain() = default;

void TfmMain::BindFields() {
  Bind(lblStato, "lblStato");
  Bind(pnlLeft, "pnlLeft");
  Bind(imgBanner, "imgBanner");
  Bind(pnlContainer, "pnlContainer");
  Bind(pnlControl, "pnlControl");
  Bind(lblInstallazioneKX5, "lblInstallazioneKX5");
  Bind(Panel1, "Panel1");
  Bind(Bevel3, "Bevel3");
  Bind(lblDescrizione, "lblDescrizione");
  Bind(lblOperazione, "lblOperazione");
  Bind(barInstall, "barInstall");
  Bind(imgFooter, "imgFooter");
  Bind(pnlSeparatore, "pnlSeparatore");
}

void TfmMain::FormCreate(TComponent*) {
  Application().SetTitle(GetLangMsg(G_Lang_InstallazioneKX5));
  SetCaption(Application().Title());
  lblInstallazioneKX5->SetCaption(GetLangMsg(G_Lang_InstallazioneCalderion));
  lblDescrizione->SetCaption(GetLangMsg(G_Lang_DescrizioneInstallazione));
  lblOperazione->SetCaption(GetLangMsg(G_Lang_InstallazioneInCorso));
  SkinTheWindow();
  ShowCloseRefused();
  LoadBanners();
  PrepareRun();
}

// The window refuses to close (FormCloseQuery); its system menu's Close and
// its caption's close button say so, greyed.
void TfmMain::ShowCloseRefused() {
  if (HMENU menu = GetSystemMenu(Handle(), FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

// The window keeps its native frame; the mark stops the skinned controls'
// ancestor walk here, and the control panel's controls are skinned.
void TfmMain::SkinTheWindow() {
  SetPropA(Handle(), kPropSkinWnd, reinterpret_cast<HANDLE>(1));
  PrepareSkinPanel(*pnlControl);
}

void TfmMain::UnskinTheWindow() {
  if (HandleAllocated()) RemovePropA(Handle(), kPropSkinWnd);
}

namespace {

// The picture painted for the window's dpi, or the design's when there is
// none for it.
void LoadArtwork(TImage& image, const std::string& name, int dpi) {
  const HINSTANCE module = GetModuleHandleA(nullptr);
  try {
    image.Picture().Bitmap().LoadFromResourceName(module, ScaledArtName(name, dpi));
  } catch (const std::exception&) {
    image.Picture().Bitmap().LoadFromResourceName(module, name);
  }
  image.Picture().Changed();
}

}  // namespace

void TfmMain::LoadBanners() {
  const TBannerNames names = BannerNames(LanguageCode);
  try {
    LoadArtwork(*imgBanner, names.top, Dpi());
    LoadArtwork(*imgFooter, names.bottom, Dpi());
    // The column below the top banner takes the footer's background.
    const COLORREF corner = imgFooter->Picture().Bitmap().Pixel(0, 0);
    if (corner != CLR_INVALID) pnlLeft->SetColor(corner);
  } catch (const std::exception&) {
    // Missing artwork is no reason to stop an installation.
  }
}

void TfmMain::PrepareRun() {
  const std::vector<std::string> args = ProgramArguments();
  const TSwitches switches = ParseSwitches(args);
  noDelete_ = switches.noDelete;
  debug_ = switches.debug;
  quiet_ = switches.quiet;
  const TWorkDirectory made = MakeWorkDirectory(*this, switches.workFolder);
  // No work directory: the box said why. The program start sees the empty
  // path and ends without a run.
  workDir_ = made.path;
  startFailure_ = made.failure;
  if (workDir_.empty()) return;
  if (noDelete_) {
    if (quiet_) {
      Note("message (not shown, --quiet): " + Application().Title() + ": " + GetLangMsg(G_Lang_AnnotareIlPath) +
           "\r\n" + workDir_);
    } else {
      ShowWorkDirectoryNotice(workDir_);
    }
  }
  TRunSettings settings{ProgramPath(), args, workDir_, debug_};
  settings.wait = switches.wait;
  settings.noDelete = noDelete_;
  driver_ = std::make_unique<TInstallDriver>(*this, settings);
}

void TfmMain::RunUnseen() {
  if (driver_) driver_->goSetup();
}

TOutcome TfmMain::Outcome() const { return driver_ ? driver_->Outcome() : startFailure_; }

uint32_t TfmMain::ExitCode() const { return driver_ ? driver_->ExitCode() : ExitCodeOf(startFailure_); }

// The constraints are the design's minimum at the form's dpi: the window
// opens at that size.
void TfmMain::FitToDpi() {
  pnlLeft->SetWidth(pnlLeft->Constraints().MinWidth);
  SetClientSize(Constraints().MinWidth, Constraints().MinHeight);
}

void TfmMain::FormShow(TComponent*) { FitToDpi(); }

// The skinned panel chose a face of its own, so it no longer follows the
// form's font: it takes the form's new height again.
void TfmMain::DpiChanged() {
  pnlControl->Font().SetHeight(Font().Height());
  FitToDpi();
  LoadBanners();
}

void TfmMain::FormActivate(TComponent*) {
  // Without a work directory there is nothing to run (the start-up reported it).
  if (driver_) driver_->goSetup();
}

void TfmMain::FormCloseQuery(TComponent*, bool& canClose) { canClose = false; }

void TfmMain::FormDestroy(TComponent*) { UnskinTheWindow(); }

void TfmMain::imgFooterClick(TComponent*) {
  ShellExecuteA(nullptr, "open", kMakerSite, nullptr, nullptr, SW_SHOWNORMAL);
}

void TfmMain::lblNorvelcastClick(TComponent* sender) { imgFooterClick(sender); }

void TfmMain::SetStatus(const std::string& text) { lblStato->SetCaption(text); }

void TfmMain::SetProgressRange(int32_t maximum) {
  barInstall->SetMax(maximum);
  barInstall->SetMin(0);
}

void TfmMain::SetProgressPosition(int32_t position) { barInstall->SetPosition(position); }
void TfmMain::ProcessMessages() { Application().ProcessMessages(); }
void TfmMain::SetBusy(bool busy) { Application().SetBusyCursor(busy); }

void TfmMain::WindowOrigin(int& left, int& top) {
  RECT r;
  GetWindowRect(Handle(), &r);
  left = r.left;
  top = r.top;
}

void TfmMain::ShowStop(const std::string& caption, const std::string& text) {
  // Nobody may be at the screen to answer a box: the log has its text.
  if (quiet_) return Note("message (not shown, --quiet): " + caption + ": " + text);
  Note("message: " + caption + ": " + text);
  MsgBox(text, caption, MB_ICONSTOP);
}

void TfmMain::Note(const std::string& line) { RunLog().Write(line); }

void TfmMain::Terminate() { Application().Terminate(); }

void TfmMain::ProcessCloser::operator()(void* process) const { CloseHandle(process); }

TProgramStart TfmMain::StartProgram(const std::string& path, const std::string& parameters,
                                    const std::string& directory, bool keep) {
  // Wide, so arguments and paths outside the ANSI code page arrive as they are.
  const WideString file = PlainSystemPath(path), wideParameters = WideText(parameters),
                     folder = PlainSystemPath(directory);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  // The process for a wait; no box of the shell's own, as with ShellExecute
  // (the run reports, or logs, the failure itself); and the start done
  // before the call returns, since the program may end right after it.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = wideParameters.c_str();
  info.lpDirectory = folder.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) {
    const DWORD error = GetLastError();
    return {false, error, LastErrorText()};
  }
  std::unique_ptr<void, ProcessCloser> process(info.hProcess);
  if (keep) program_ = std::move(process);
  return {true, 0, std::string()};
}

// On the window's thread, which goes on answering (repaints, the refused
// close) while setup.exe runs.
bool TfmMain::WaitForProgram(uint32_t& exitCode) {
  if (!program_) return false;
  const HANDLE process = program_.get();
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &process, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) break;
    if (woke != WAIT_OBJECT_0 + 1) return false;
    Application().ProcessMessages();
  }
  DWORD code = 0;
  const bool read = GetExitCodeProcess(process, &code) != 0;
  program_.reset();
  if (read) exitCode = code;
  return read;
}

uint32_t TfmMain::Milliseconds() { return GetTickCount(); }

}  // namespace kx
