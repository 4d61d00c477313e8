// What the translation service needs from the operating system: where the
// program lives, temporary environment variables, and (glibc only) a
// messages locale under which libintl honours LANGUAGE.
#pragma once

#include <optional>
#include <string>

namespace kx {

// The program file's full path; empty when the system cannot say.
std::string ProgramFile();
// The directory of the program file, ending in the path separator.
std::string ProgramDirectory();

// The separator that ends a directory path on this platform.
char PathSeparator();

// Sets an environment variable for the lifetime of the object, then restores
// exactly what was there before, "unset" included. On Windows the C runtime
// keeps its own copy of the environment beside the process's: both are set
// and both are restored, so neither getenv nor a child process ever sees the
// temporary value afterwards.
class TEnvironmentOverride {
 public:
  TEnvironmentOverride(std::string name, const std::string& value);
  ~TEnvironmentOverride();
  TEnvironmentOverride(const TEnvironmentOverride&) = delete;
  TEnvironmentOverride& operator=(const TEnvironmentOverride&) = delete;

 private:
  std::string name_;
  std::optional<std::string> runtimeValue_;  // as getenv saw it
  std::optional<std::string> processValue_;  // Windows: as GetEnvironmentVariableA saw it
};

// glibc's libintl ignores LANGUAGE while the messages locale is "C", which it
// is unless the program chose another; this switches to "C.UTF-8" for the
// lifetime of the object. The Windows libintl never consults the C runtime's
// locale for messages, so there it does nothing.
class TMessagesLocaleOverride {
 public:
  TMessagesLocaleOverride();
  ~TMessagesLocaleOverride();
  TMessagesLocaleOverride(const TMessagesLocaleOverride&) = delete;
  TMessagesLocaleOverride& operator=(const TMessagesLocaleOverride&) = delete;

 private:
  std::optional<std::string> previous_;
};

#ifdef _WIN32
// The string-table entry `id` of the program's own module, as stored; empty
// when there is none.
std::string LoadStringTableText(unsigned id);
#endif

}  // namespace kx
