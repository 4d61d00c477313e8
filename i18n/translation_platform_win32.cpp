#include <windows.h>

#include <cstdlib>
#include <vector>

#include "i18n/translation_platform.h"

namespace kx {

std::string ProgramFile() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::string();
    if (n < path.size()) return std::string(path.data(), n);
    path.resize(path.size() * 2);  // truncated: a long path
  }
}

std::string ProgramDirectory() {
  const std::string file = ProgramFile();
  return file.substr(0, file.find_last_of("\\/") + 1);
}

char PathSeparator() { return '\\'; }

static std::optional<std::string> ProcessVariable(const std::string& name) {
  std::vector<char> value(256);
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableA(name.c_str(), value.data(),
                                            static_cast<DWORD>(value.size()));
    if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (n < value.size()) return std::string(value.data(), n);
    value.resize(n);  // n is the size needed, terminator included
  }
}

// "NAME=" removes the variable from both copies of the environment.
static void SetRuntimeVariable(const std::string& name, const std::optional<std::string>& value) {
  _putenv((name + "=" + value.value_or("")).c_str());
}

TEnvironmentOverride::TEnvironmentOverride(std::string name, const std::string& value)
    : name_(std::move(name)), processValue_(ProcessVariable(name_)) {
  if (const char* v = std::getenv(name_.c_str())) runtimeValue_ = v;
  SetRuntimeVariable(name_, value);
}

TEnvironmentOverride::~TEnvironmentOverride() {
  SetRuntimeVariable(name_, runtimeValue_);
  // The two copies may have differed before (a SetEnvironmentVariableA that
  // bypassed the runtime); the process's copy is what children inherit.
  SetEnvironmentVariableA(name_.c_str(), processValue_ ? processValue_->c_str() : nullptr);
}

TMessagesLocaleOverride::TMessagesLocaleOverride() = default;
TMessagesLocaleOverride::~TMessagesLocaleOverride() = default;

std::string LoadStringTableText(unsigned id) {
  std::vector<char> text(256);
  for (;;) {
    const int n = LoadStringA(GetModuleHandleA(nullptr), id, text.data(),
                              static_cast<int>(text.size()));
    // A result that fills the buffer may have been cut short.
    if (n < static_cast<int>(text.size()) - 1) return std::string(text.data(), n > 0 ? n : 0);
    text.resize(text.size() * 2);
  }
}

}  // namespace kx
