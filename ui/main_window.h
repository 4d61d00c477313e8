// The main window: banner column, heading, description, operation text,
// status line and progress bar. It starts the installation run on its first
// activation, reports to it as its host, and refuses to be closed.
#pragma once

#include <memory>
#include <string>

#include "core/install_driver.h"
#include "core/run_outcome.h"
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
  bool Quiet() const { return quiet_; }

  // "--quiet": the run without the window ever shown, every box's text in
  // the log instead; it ends with a termination request, as on activation.
  void RunUnseen();
  // How the run (or the start-up before it) ended, and the program's exit code.
  TOutcome Outcome() const;
  uint32_t ExitCode() const;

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
  TProgramStart StartProgram(const std::string& path, const std::string& parameters,
                             const std::string& directory, bool keep) override;
  bool WaitForProgram(uint32_t& exitCode) override;
  void Note(const std::string& line) override;
  uint32_t Milliseconds() override;

 protected:
  void BindFields() override;
  void DpiChanged() override;

 private:
  void FitToDpi();
  void SkinTheWindow();
  void UnskinTheWindow();
  void ShowCloseRefused();
  void LoadBanners();
  void PrepareRun();

  struct ProcessCloser {
    void operator()(void* process) const;
  };

  bool noDelete_ = false;
  bool debug_ = false;
  bool quiet_ = false;
  std::string workDir_;
  TOutcome startFailure_ = TOutcome::UnexpectedError;  // when there is no work directory
  std::unique_ptr<TInstallDriver> driver_;
  std::unique_ptr<void, ProcessCloser> program_;  // setup.exe, kept for a wait
};

// The "--nodelete" notice: the work directory's path, in the program's own
// box with the application title and the information icon.
void ShowWorkDirectoryNotice(const std::string& workDir);

}  // namespace kx
