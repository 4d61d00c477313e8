// The work directory's folder: the user's temp folder, wherever TMP points,
// made when it is gone, or a folder named to work in; a fresh directory
// named like a temp file, the user's alone in a named folder.
#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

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

// Each CreateDirectoryW: the name's last part, then what the directory was
// to be secured with, as SDDL ("none" for nothing).
struct Security {
  static inline std::vector<std::string> given;
  static BOOL WINAPI CreateDirectory(LPCWSTR name, LPSECURITY_ATTRIBUTES sa) {
    const std::string path = Utf8Text(name);
    std::string sddl = "none";
    wchar_t* text = nullptr;
    if (sa && ConvertSecurityDescriptorToStringSecurityDescriptorW(sa->lpSecurityDescriptor, SDDL_REVISION_1,
                                                                   DACL_SECURITY_INFORMATION, &text, nullptr)) {
      sddl = Utf8Text(text);
      LocalFree(text);
    }
    given.push_back(path.substr(path.rfind('\\') + 1) + " " + sddl);
    return ::CreateDirectoryW(name, sa);
  }
};

// The creations in `given`, a work directory's number written "hhhh".
std::vector<std::string> Creations() {
  std::vector<std::string> out;
  for (const std::string& g : Security::given)
    out.push_back(std::regex_replace(g, std::regex("^KX[0-9A-F]{4}\\.tmp"), "KXhhhh.tmp"));
  return out;
}

std::string UserSid() {
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
  char buffer[256];
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
  CloseHandle(token);
  wchar_t* text = nullptr;
  ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text);
  const std::string sid = text ? Utf8Text(text) : "";
  LocalFree(text);
  return sid;
}

// A named folder may be one every user writes to: the work directory in it
// takes nothing from it, and only the user, the system and administrators
// may use it. The folder itself, made with its parents, is made as any.
TEST(WorkFolderTest, AFreshDirectoryOfTheUsersOwnBelowAFolderOfAnyName) {
  const FileCalls saved = SystemFileCalls();
  SystemFileCalls().createDirectory = &Security::CreateDirectory;
  const std::string sid = UserSid();
  ASSERT_EQ(sid.rfind("S-1-5-", 0), 0u) << sid;
  const std::string owned = "D:P(A;OICI;FA;;;" + sid + ")(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
  ScratchDir scratch;
  const struct {
    std::string folder;
    std::vector<std::string> made;  // the folders made on the way, parents first
  } rows[] = {
      {scratch / kUserName, {kUserName}},
      {scratch / "made\\with\\parents", {"made", "with", "parents"}},
      {scratch / (std::string(200, 'l') + "\\" + std::string(100, 'o')),  // past MAX_PATH
       {std::string(200, 'l'), std::string(100, 'o')}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.folder);
    Security::given.clear();
    const std::string first = CreateFreshDirectoryIn(r.folder, "KX");
    std::vector<std::string> expected;
    for (const std::string& name : r.made) expected.push_back(name + " none");
    expected.push_back("KXhhhh.tmp " + owned);
    EXPECT_EQ(Creations(), expected);
    EXPECT_TRUE(IsWorkDirectoryIn(first, r.folder)) << first;
    EXPECT_TRUE(ListDirectory(first).empty());
    Security::given.clear();
    const std::string second = CreateFreshDirectoryIn(r.folder + "\\", "KX");
    EXPECT_TRUE(IsWorkDirectoryIn(second, r.folder)) << second;
    EXPECT_NE(first, second);
    // Every name tried (one that stands is passed over) is the user's alone.
    for (const std::string& g : Creations()) EXPECT_EQ(g, "KXhhhh.tmp " + owned);
  }
  // The temp folder is the user's already: as before.
  TempSetting temp(scratch / "temp");
  Security::given.clear();
  CreateFreshTempDirectory("KX");
  EXPECT_EQ(Creations(), (std::vector<std::string>{"temp none", "KXhhhh.tmp none"}));
  SystemFileCalls() = saved;
}

// Nothing made in the folder, or the folder not made: the folder named with
// the system's reason, which the error also gives alone.
TEST(WorkFolderTest, AFolderThatCannotBeMadeOrRefusesANewDirectoryIsNamed) {
  ScratchDir scratch;
  test::WriteWholeFile(scratch / "taken", "a file where a folder should be");
  try {
    CreateFreshDirectoryIn(scratch / "taken\\work", "KX");
    ADD_FAILURE() << "no error";
  } catch (const WorkFolderUnusable& e) {
    const std::string head = "Cannot create the folder \"" + scratch / "taken\\work" + "\". ";
    EXPECT_EQ(std::string(e.what()), head + e.Reason());
    EXPECT_GT(e.Reason().size(), 3u);
  }
  EXPECT_EQ(test::ReadWholeFile(scratch / "taken"), "a file where a folder should be");

  const FileCalls saved = SystemFileCalls();
  SystemFileCalls().createDirectory = &Answers::CreateDirectory;
  Answers::left = 1;
  Answers::error = ERROR_WRITE_PROTECT;
  try {
    CreateFreshDirectoryIn(scratch.path(), "KX");
    ADD_FAILURE() << "no error";
  } catch (const WorkFolderUnusable& e) {
    SetLastError(ERROR_WRITE_PROTECT);
    EXPECT_EQ(e.Reason(), LastErrorText());
    EXPECT_EQ(std::string(e.what()), "Cannot create a folder in \"" + scratch.path() + "\". " + e.Reason());
  }
  SystemFileCalls() = saved;
}

}  // namespace
}  // namespace kx
