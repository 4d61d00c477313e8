#include "core/work_dir.h"

#include "i18n/lang_msg.h"
#include "platform/log_file.h"
#include "platform/temp_dir.h"

namespace kx {

namespace {

constexpr const char* kPrefix = "KX";

// The log's line and the box; a box that cannot be shown must not hide the
// outcome, which the exit code still tells.
TWorkDirectory Failed(TInstallHost& host, TOutcome outcome, const std::string& detail, const std::string& text) {
  host.Note("failed: " + std::string(OutcomeWords(outcome)) + ": " + detail);
  try {
    host.ShowStop(GetLangMsg(G_Lang_Errore), text);
  } catch (const std::exception&) {
  }
  return {std::string(), outcome};
}

// The product's own words, naming the folder, then the system's reason.
std::string WorkFolderText(const std::string& folder, const std::string& reason) {
  return FillFields(GetLangMsg(G_Lang_CartellaLavoroNonValida), {folder}) + "\r\n\r\n" + reason;
}

}  // namespace

TWorkDirectory MakeWorkDirectory(TInstallHost& host, const std::string& workFolder) {
  std::string path;
  if (workFolder.empty()) {
    try {
      path = CreateFreshTempDirectory(kPrefix);
    } catch (const Error& e) {
      const TOutcome outcome = dynamic_cast<const TempFolderUnusable*>(&e) ? TOutcome::TempFolderUnusable
                                                                           : TOutcome::WorkDirNotMade;
      return Failed(host, outcome, e.what(), GetLangMsg(G_Lang_ErroreCartella) + "\r\n\r\n" + e.what());
    }
  } else {
    const std::string folder = AbsolutePath(workFolder);
    try {
      path = CreateFreshDirectoryIn(folder, kPrefix);
    } catch (const WorkFolderUnusable& e) {
      return Failed(host, TOutcome::WorkFolderUnusable, e.what(), WorkFolderText(folder, e.Reason()));
    }
  }
  host.Note("work directory: " + path);
  return {path, TOutcome::UnexpectedError};
}

}  // namespace kx
