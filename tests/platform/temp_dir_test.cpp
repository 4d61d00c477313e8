// The work directory's folder: the user's temp folder, wherever TMP points,
// made when it is gone; a fresh directory named like a temp file.
#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/file_calls_win32.h"
#include "platform/file_io.h"
#include "platform/temp_dir.h"
#include "platform/wide_path_win32.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ScratchDir;

// TMP (which the system reads first) for the length of a test.
class TempSetting {
 public:
  explicit TempSetting(const std::string& folder) {
    wchar_t old[32768];
    const DWORD n = GetEnvironmentVariableW(L"TMP", old, 32768);
    had_ = n > 0 && n < 32768;
    if (had_) old_.assign(old, n);
    SetEnvironmentVariableW(L"TMP", WideText(folder).c_str());
  }
  ~TempSetting() { SetEnvironmentVariableW(L"TMP", had_ ? old_.c_str() : nullptr); }

 private:
  bool had_ = false;
  std::wstring old_;
};

bool IsWorkDirectoryIn(const std::string& dir, const std::string& folder) {
  if (dir.compare(0, folder.size() + 1, folder + "\\") != 0) return false;
  return std::regex_match(dir.substr(folder.size() + 1), std::regex("KX[0-9A-F]{4}\\.tmp"));
}

const char kUserName[] =
    "\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9 \xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1";

TEST(TempDirTest, AFreshEmptyDirectoryInTheTempFolderOfAnyName) {
  ScratchDir scratch;
  for (const std::string& folder :
       {scratch / "plain", scratch / kUserName,
        scratch / (std::string(100, 'l') + "\\" + std::string(100, 'o')),    // past MAX_PATH - 14
        scratch / (std::string(200, 'l') + "\\" + std::string(100, 'o'))}) {  // past MAX_PATH
    SCOPED_TRACE(folder);
    ASSERT_TRUE(CreateDirectories(folder));
    TempSetting temp(folder);
    const std::string first = CreateFreshTempDirectory("KX");
    const std::string second = CreateFreshTempDirectory("KX");
    EXPECT_TRUE(IsWorkDirectoryIn(first, folder)) << first;
    EXPECT_TRUE(IsWorkDirectoryIn(second, folder)) << second;
    EXPECT_NE(first, second);
    EXPECT_TRUE(DirectoryExists(first));
    EXPECT_TRUE(ListDirectory(first).empty());
    EXPECT_EQ(ListDirectory(folder).size(), 2u) << "nothing but the two directories";
  }
}

// Cleaning tools delete the temp folder itself.
TEST(TempDirTest, ATempFolderThatIsGoneIsMadeWithItsParents) {
  ScratchDir scratch;
  const std::string folder = scratch / (std::string("gone\\") + kUserName + "\\Temp");
  TempSetting temp(folder);
  const std::string dir = CreateFreshTempDirectory("KX");
  EXPECT_TRUE(IsWorkDirectoryIn(dir, folder)) << dir;
  EXPECT_TRUE(DirectoryExists(dir));
}

TEST(TempDirTest, ATempFolderThatCannotBeMadeIsNamedWithTheReason) {
  ScratchDir scratch;
  test::WriteWholeFile(scratch / "taken", "a file where a folder should be");
  const std::string folder = scratch / "taken\\Temp";
  TempSetting temp(folder);
  try {
    CreateFreshTempDirectory("KX");
    ADD_FAILURE() << "no error";
  } catch (const TempFolderUnusable& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("Cannot create the temp folder \"" + folder + "\". ", 0), 0u) << text;
    EXPECT_GT(text.size(), folder.size() + 35) << "no reason: " << text;
  }
  EXPECT_EQ(test::ReadWholeFile(scratch / "taken"), "a file where a folder should be");
}

// Names that stand are passed over, never reused; a folder that refuses
// every name is reported after a few.
struct Answers {
  static inline int left = 0;
  static inline DWORD error = 0;
  static inline int calls = 0;
  static BOOL WINAPI CreateDirectory(LPCWSTR name, LPSECURITY_ATTRIBUTES sa) {
    ++calls;
    if (left > 0) {
      --left;
      SetLastError(error);
      return FALSE;
    }
    return ::CreateDirectoryW(name, sa);
  }
};

TEST(TempDirTest, TakenOrRefusedNamesArePassedOver) {
  const FileCalls saved = SystemFileCalls();
  SystemFileCalls().createDirectory = &Answers::CreateDirectory;
  struct Row {
    int refusals;
    DWORD error;
    bool made;
  };
  for (const Row& r : {Row{5, ERROR_ALREADY_EXISTS, true}, Row{3, ERROR_ACCESS_DENIED, true},
                       Row{3, ERROR_SHARING_VIOLATION, true}, Row{4, ERROR_ACCESS_DENIED, false},
                       Row{1, ERROR_WRITE_PROTECT, false}}) {
    SCOPED_TRACE(std::to_string(r.refusals) + " x " + std::to_string(r.error));
    ScratchDir scratch;
    TempSetting temp(scratch.path());
    Answers::left = r.refusals;
    Answers::error = r.error;
    Answers::calls = 0;
    try {
      const std::string dir = CreateFreshTempDirectory("KX");
      EXPECT_TRUE(r.made);
      EXPECT_TRUE(IsWorkDirectoryIn(dir, scratch.path())) << dir;
      EXPECT_EQ(Answers::calls, r.refusals + 1);
    } catch (const Error& e) {
      EXPECT_FALSE(r.made) << e.what();
      // The temp folder is there; what fails is the work directory in it.
      EXPECT_EQ(dynamic_cast<const TempFolderUnusable*>(&e), nullptr) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("Cannot create a folder in the temp folder \"" +
                                                scratch.path() + "\". ", 0),
                0u)
          << e.what();
      EXPECT_EQ(Answers::calls, r.refusals);
    }
  }
  SystemFileCalls() = saved;
}

}  // namespace
}  // namespace kx
