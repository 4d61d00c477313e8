#include "ui/main_window.h"

#include <windows.h>
#include <shellapi.h>

#include "core/switches.h"
#include "framework/application.h"
#include "i18n/build_settings.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
#include "platform/program.h"
#include "platform/temp_dir.h"
#include "platform/wide_path_win32.h"
#include "skin/skin_assign.h"
#include "skin/skin_properties.h"
#include "ui/banners.h"
#include "ui/message_box.h"

namespace kx {

const char* const kMakerSite = "https://www.norvelcast.example/";

namespace {

constexpr int kDesignPixelsPerInch = 96;

}  // namespace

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

void TfmMain::LoadBanners() {
  const TBannerNames names = BannerNames(LanguageCode);
  try {
    const HINSTANCE module = GetModuleHandleA(nullptr);
    imgBanner->Picture().Bitmap().LoadFromResourceName(module, names.top);
    imgBanner->Picture().Changed();
    imgFooter->Picture().Bitmap().LoadFromResourceName(module, names.bottom);
    imgFooter->Picture().Changed();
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
  try {
    workDir_ = CreateFreshTempDirectory("KX");
  } catch (const Error& e) {
    // No temp folder to work in: the box names it and the system's reason.
    // The program start sees the empty path and ends without a run.
    MsgBox(GetLangMsg(G_Lang_ErroreCartella) + "\r\n\r\n" + e.what(), GetLangMsg(G_Lang_Errore),
           MB_ICONSTOP);
    return;
  }
  if (noDelete_) ShowWorkDirectoryNotice(workDir_);
  driver_ = std::make_unique<TInstallDriver>(*this, TRunSettings{ProgramPath(), args, workDir_, debug_});
}

void TfmMain::FormShow(TComponent*) {
  pnlLeft->SetWidth(pnlLeft->Constraints().MinWidth);
  const int ppi = ScreenPixelsPerInch();
  SetClientSize(MulDiv(Constraints().MinWidth, ppi, kDesignPixelsPerInch),
                MulDiv(Constraints().MinHeight, ppi, kDesignPixelsPerInch));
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
  MsgBox(text, caption, MB_ICONSTOP);
}

void TfmMain::Terminate() { Application().Terminate(); }

bool TfmMain::StartProgram(const std::string& path, const std::string& parameters,
                           const std::string& directory) {
  // Wide, so arguments and paths outside the ANSI code page arrive as they are.
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", PlainSystemPath(path).c_str(), WideText(parameters).c_str(),
                    PlainSystemPath(directory).c_str(), SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

uint32_t TfmMain::Milliseconds() { return GetTickCount(); }

}  // namespace kx
