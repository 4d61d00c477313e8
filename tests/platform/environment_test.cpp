// Environment variables read whole, of any length and in any letters: a
// temp folder past MAX_PATH, or named outside the ANSI code page.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/environment.h"

namespace kx {
namespace {

constexpr const char* kName = "KX_ENVIRONMENT_TEST";

// The variable set for the length of a test, as another program would set
// it; `value` is UTF-8, nullptr unsets it.
void SetVariable(const char* value) {
#ifdef _WIN32
  const std::string ascii = kName;
  const std::wstring name(ascii.begin(), ascii.end());
  if (!value) {
    SetEnvironmentVariableW(name.c_str(), nullptr);
    return;
  }
  std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, value, -1, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, value, -1, &wide[0], static_cast<int>(wide.size()));
  SetEnvironmentVariableW(name.c_str(), wide.c_str());
#else
  value ? setenv(kName, value, 1) : unsetenv(kName);
#endif
}

TEST(EnvironmentTest, AValueIsReadWholeWhateverItsLengthAndLetters) {
  std::string cyrillic;  // 400 units, 800 bytes: past MAX_PATH and any small buffer
  for (int i = 0; i < 400; ++i) cyrillic += "\xd0\x96";
  for (const std::string& value : {std::string("4"), std::string(259, 'x'), std::string(260, 'x'),
                                   std::string("C:\\Users\\\xe7\x94\xa8\xe6\x88\xb7\\Temp"), cyrillic}) {
    SetVariable(value.c_str());
    EXPECT_EQ(EnvironmentValue(kName), value) << value.size() << " bytes";
  }
  SetVariable(nullptr);
  EXPECT_EQ(EnvironmentValue(kName), "");
}

}  // namespace
}  // namespace kx
