/*
 * POSIX versions of the translation platform hooks: the program's path and directory, '/' as
 * separator, and scoped overrides of an environment variable or of LC_MESSAGES that restore the
 * earlier state when destroyed.
 */
#include <clocale>
#include <cstdlib>

#include "i18n/translation_platform.h"
#include "platform/program.h"

namespace kx {

std::string ProgramFile() { return ProgramPath(); }

std::string ProgramDirectory() {
  const std::string file = ProgramFile();
  // rfind yields npos when there is no '/', and npos + 1 wraps to 0, giving an empty string;
  // "/opt/app/bin" gives "/opt/app/".
  return file.substr(0, file.rfind('/') + 1);
}

char PathSeparator() { return '/'; }

TEnvironmentOverride::TEnvironmentOverride(std::string name, const std::string& value)
    : name_(std::move(name)) {
  // Remembering whether the variable existed lets the destructor unset it instead of leaving it
  // set to an empty value.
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
