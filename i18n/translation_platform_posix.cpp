#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <vector>

#include "i18n/translation_platform.h"

namespace kx {

std::string ProgramFile() {
  std::vector<char> path(4096);
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return std::string();
  return std::string(path.data(), static_cast<size_t>(n));
}

std::string ProgramDirectory() {
  const std::string file = ProgramFile();
  return file.substr(0, file.rfind('/') + 1);
}

char PathSeparator() { return '/'; }

TEnvironmentOverride::TEnvironmentOverride(std::string name, const std::string& value)
    : name_(std::move(name)) {
  if (const char* v = std::getenv(name_.c_str())) runtimeValue_ = v;
  setenv(name_.c_str(), value.c_str(), 1);
}

TEnvironmentOverride::~TEnvironmentOverride() {
  if (runtimeValue_)
    setenv(name_.c_str(), runtimeValue_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

TMessagesLocaleOverride::TMessagesLocaleOverride() {
  if (const char* current = std::setlocale(LC_MESSAGES, nullptr)) previous_ = current;
  std::setlocale(LC_MESSAGES, "C.UTF-8");
}

TMessagesLocaleOverride::~TMessagesLocaleOverride() {
  if (previous_) std::setlocale(LC_MESSAGES, previous_->c_str());
}

}  // namespace kx
