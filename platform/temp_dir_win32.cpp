#include <windows.h>

#include <vector>

#include "platform/digits.h"
#include "platform/environment.h"
#include "platform/file_calls_win32.h"
#include "platform/file_io.h"
#include "platform/private_security_win32.h"
#include "platform/temp_dir.h"
#include "platform/wide_path_win32.h"

namespace kx {

namespace {

// A folder that refuses this many names in a row refuses them all (no
// rights, say); a name merely being deleted by someone else is passed over.
constexpr int kRefusedNames = 4;

// The first of TMP, TEMP and USERPROFILE that is set, made absolute: where
// GetTempPathW looks, for a folder longer than it answers for (MAX_PATH).
std::string TempFolderSetting() {
  for (const char* name : {"TMP", "TEMP", "USERPROFILE"}) {
    const std::string value = EnvironmentValue(name);
    if (value.empty()) continue;
    const WideString wide = WideText(value);
    std::vector<wchar_t> full(wide.size() + MAX_PATH);
    const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    return n > 0 && n < full.size() ? Utf8Text(WideView(full.data(), n)) : value;
  }
  return std::string();
}

// Without a trailing delimiter, but "C:\" keeps its own.
std::string WithoutTrailingDelimiter(std::string folder) {
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

// The user's temporary directory without a trailing delimiter (but "C:\"
// keeps its own).
std::string TempFolder() {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  DWORD n = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
  std::string folder;
  if (n > 0 && n < buffer.size()) {
    folder = Utf8Text(WideView(buffer.data(), n));
  } else {
    const DWORD error = GetLastError();
    folder = TempFolderSetting();
    if (folder.empty()) {
      SetLastError(error);
      throw TempFolderUnusable("Cannot find the temp folder. " + LastErrorText());
    }
  }
  return WithoutTrailingDelimiter(folder);
}

// The directory is made at once under a name of GetTempFileName's form
// (prefix, four hex digits, ".tmp") instead of through a reserved file: a
// file made and then deleted can be held by a virus scanner at the moment of
// its deletion, which leaves the name taken, and GetTempFileName fails in a
// temp folder of more than MAX_PATH - 14 units. CreateDirectory fails when
// anything stands at the name, so a directory made here is new and empty.
// Empty when none could be made (GetLastError says why).
std::string FreshDirectoryIn(const std::string& folder, const std::string& prefix, SECURITY_ATTRIBUTES* security) {
  const std::string base = folder + (folder.back() == '\\' ? "" : "\\") + prefix;
  const DWORD start = GetTickCount() ^ (GetCurrentProcessId() << 4);
  int refused = 0;
  for (DWORD i = 0; i < 0x10000; ++i) {
    const DWORD number = (start + i) & 0xFFFF;
    if (number == 0) continue;
    const std::string path = base + Digits(number, 4, 16) + ".tmp";
    WideString name;
    if (!SystemPath(path, name)) break;
    if (SystemFileCalls().createDirectory(name.c_str(), security)) return path;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) continue;
    const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (!held || ++refused == kRefusedNames) break;
  }
  return std::string();
}

}  // namespace

std::string CreateFreshTempDirectory(const std::string& prefix) {
  const std::string folder = TempFolder();
  // Cleaning tools delete the temp folder itself; make it again, with its
  // missing parents (CreateDirectory never replaces anything).
  if (!CreateDirectories(folder))
    throw TempFolderUnusable("Cannot create the temp folder \"" + folder + "\". " + LastErrorText());
  const std::string path = FreshDirectoryIn(folder, prefix, nullptr);
  if (path.empty())
    throw Error("Cannot create a folder in the temp folder \"" + folder + "\". " + LastErrorText());
  return path;
}

std::string CreateFreshDirectoryIn(const std::string& named, const std::string& prefix) {
  const std::string folder = WithoutTrailingDelimiter(named);
  if (!CreateDirectories(folder)) {
    const std::string reason = LastErrorText();
    throw WorkFolderUnusable("Cannot create the folder \"" + folder + "\". " + reason, reason);
  }
  PrivateSecurity security;
  const std::string path = security.Attributes() ? FreshDirectoryIn(folder, prefix, security.Attributes()) : "";
  if (path.empty()) {
    const std::string reason = LastErrorText();
    throw WorkFolderUnusable("Cannot create a folder in \"" + folder + "\". " + reason, reason);
  }
  return path;
}

}  // namespace kx
