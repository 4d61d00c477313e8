// The main window: banner column, heading, description, operation text,
// status line and progress bar. It starts the installation run on its first
// activation, reports to it as its host, and refuses to be closed.
#pragma once

#include <memory>
#include <string>

#include "core/install_driver.h"
#include "framework/graphic_controls.h"
#include "framework/std_controls.h"
#include "i18n/translatable_form.h"

namespace kx {

// The maker's web site, opened by a click on the footer banner.
extern const char* const kMakerSite;

class TfmMain : public TTForm, public TInstallHost {
  KX_CLASS(TfmMain, TTForm)
 public:
  explicit TfmMain(TComponent* owner);
  ~TfmMain() override;

  void FormCreate(TComponent* sender);
  void FormShow(TComponent* sender);
  void FormActivate(TComponent* sender);
  void FormCloseQuery(TComponent* sender, bool& canClose);
  void FormDestroy(TComponent* sender);
  void imgFooterClick(TComponent* sender);
  void lblNorvelcastClick(TComponent* sender);

  // What the start-up left for the run: empty when there is no work directory.
  const std::string& WorkDirectory() const { return workDir_; }
  bool NoDelete() const { return noDelete_; }
  bool Debug() const { return debug_; }

  TLabel* lblStato = nullptr;
  TPanel* pnlLeft = nullptr;
  TImage* imgBanner = nullptr;
  TPanel* pnlContainer = nullptr;
  TPanel* pnlControl = nullptr;
  TLabel* lblInstallazioneKX5 = nullptr;
  TPanel* Panel1 = nullptr;
  TBevel* Bevel3 = nullptr;
  TLabel* lblDescrizione = nullptr;
  TLabel* lblOperazione = nullptr;
  TProgressBar* barInstall = nullptr;
  TImage* imgFooter = nullptr;
  TPanel* pnlSeparatore = nullptr;

  // TInstallHost: what the run asks of its window.
  void SetStatus(const std::string& text) override;
  void SetProgressRange(int32_t maximum) override;
  void SetProgressPosition(int32_t position) override;
  void ProcessMessages() override;
  void SetBusy(bool busy) override;
  void WindowOrigin(int& left, int& top) override;
  void ShowStop(const std::string& caption, const std::string& text) override;
  void Terminate() override;
  bool StartProgram(const std::string& path, const std::string& parameters,
                    const std::string& directory) override;
  uint32_t Milliseconds() override;

 protected:
  void BindFields() override;

 private:
  void SkinTheWindow();
  void UnskinTheWindow();
  void ShowCloseRefused();
  void LoadBanners();
  void PrepareRun();

  bool noDelete_ = false;
  bool debug_ = false;
  std::string workDir_;
  std::unique_ptr<TInstallDriver> driver_;
};

// The "--nodelete" notice: the work directory's path, in the program's own
// box with the application title and the information icon.
void ShowWorkDirectoryNotice(const std::string& workDir);

}  // namespace kx
