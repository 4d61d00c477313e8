#include "tools/winget_manifest.h"

#include "core/run_outcome.h"
#include "i18n/product_settings.h"
#include "tools/installer_reader.h"
#include "tools/sha256.h"

namespace kx::tools {

namespace {

struct OutcomeResponse {
  TOutcome outcome;
  std::string_view response;
};

// The nearest of winget's responses to each failure of the installer's own.
// A download damaged in spite of winget's hash check, or a package without
// a setup program, is the publisher's to mend: contactSupport. What stops
// the run on this machine and has no response of its own is custom.
constexpr OutcomeResponse kOutcomeResponses[] = {
    {TOutcome::SourceUnreadable, "contactSupport"},
    {TOutcome::DownloadDamaged, "contactSupport"},
    {TOutcome::DiskSpaceShort, "diskFull"},
    {TOutcome::TempFolderUnusable, "custom"},
    {TOutcome::WorkDirNotMade, "custom"},
    {TOutcome::WorkDirNotEntered, "custom"},
    {TOutcome::WriteFailed, "custom"},
    {TOutcome::SetupMissing, "contactSupport"},
    {TOutcome::SetupNotStartable, "contactSupport"},
    {TOutcome::SetupBlockedByPolicy, "blockedByPolicy"},
    {TOutcome::SetupNotAwaited, "custom"},
    {TOutcome::UnexpectedError, "contactSupport"},
    // "--workdir=DIR" names a folder that cannot be made or written: the
    // administrator's parameter is at fault.
    {TOutcome::WorkFolderUnusable, "invalidParameter"},
};

// Not the installer's: the codes setup programs commonly end with, which
// "--wait" passes on unchanged.
constexpr WingetReturnCode kSetupCodes[] = {
    {3010, "rebootRequiredToFinish", "setup.exe: a restart is needed to finish"},
    {1641, "rebootInitiated", "setup.exe: it started a restart"},
    {1618, "installInProgress", "setup.exe: another installation is in progress"},
};

// One YAML scalar in single quotes, so the switches' own quotes stay as
// they are.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

void PrintReturnCodes(std::ostream& out) {
  out << "    ExpectedReturnCodes:\n";
  for (const WingetReturnCode& row : WingetReturnCodes())
    out << "      - InstallerReturnCode: " << row.code << "  # " << row.words << "\n"
        << "        ReturnResponse: " << row.response << "\n";
}

}  // namespace

std::vector<WingetReturnCode> WingetReturnCodes() {
  std::vector<WingetReturnCode> rows;
  for (const OutcomeResponse& row : kOutcomeResponses)
    rows.push_back({ExitCodeOf(row.outcome), row.response, OutcomeWords(row.outcome)});
  rows.insert(rows.end(), std::begin(kSetupCodes), std::end(kSetupCodes));
  return rows;
}

int PrintWingetManifest(const std::string& path, std::ostream& out) {
  {
    File file = File::OpenRead(path);
    if (!file.IsOpen()) throw Error(path + ": cannot be read: " + LastErrorText());
    ReadInstallerPacks(file, path);
  }
  const std::string sha256 = Sha256OfFile(path);
  out << "# winget: the installer's entry for an installer manifest, made by kxbuild "
      << KX_VERSION_TEXT << ",\n"
      << "# for the file as it is now: sign it before, never after.\n"
      << "Installers:\n"
      << "  - Architecture: x86\n"
      << "    # InstallerUrl: the https address it is downloaded from\n"
      << "    InstallerType: exe\n"
      << "    InstallerSha256: " << sha256 << "\n"
      << "    InstallModes:\n"
      << "      - interactive\n"
      << "      - silent\n"
      << "      - silentWithProgress\n"
      << "    InstallerSwitches:\n"
      << "      Silent: " << Quoted("--quiet --wait") << "\n"
      << "      SilentWithProgress: " << Quoted("--wait") << "\n"
      << "      Log: " << Quoted("--log=\"<LOGPATH>\"") << "\n";
  PrintReturnCodes(out);
  return 0;
}

}  // namespace kx::tools
