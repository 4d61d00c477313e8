// The file layer at the Windows system: names outside the ANSI code page and
// paths past MAX_PATH, through every operation, checked against what the
// system itself shows for the wide names.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/truncate_file.h"
#include "platform/unique_file.h"
#include "platform/wide_path_win32.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ReadWholeFile;
using test::ScratchDir;

struct NameRow {
  const char* utf8;
  const wchar_t* wide;  // the same name as the system must hold it
};

const NameRow kNames[] = {
    {"plain.txt", L"plain.txt"},
    {"perch\xc3\xa9.txt", L"perch\u00e9.txt"},
    {"na\xc3\xafve \xe2\x80\x93 \xe2\x80\x9cquoted\xe2\x80\x9d.txt",
     L"na\u00efve \u2013 \u201cquoted\u201d.txt"},
    {"\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac.txt",
     L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.txt"},
    {"\xe8\xaa\xac\xe6\x98\x8e.txt", L"\u8aac\u660e.txt"},
    {"\xf0\x9f\x98\x80.txt", L"\xd83d\xde00.txt"},
};

// A folder named outside the ANSI code page, as a Cyrillic or Greek user's.
const char kFolder[] = "\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9 \xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1";
const wchar_t kWideFolder[] = L"\u0414\u043c\u0438\u0442\u0440\u0438\u0439 \u03a9\u03bc\u03ad\u03b3\u03b1";

bool SystemSees(const WideString& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Lists(const std::string& dir, const std::string& name) {
  const std::vector<DirEntry> entries = ListDirectory(dir);
  return std::any_of(entries.begin(), entries.end(), [&](const DirEntry& e) { return e.name == name; });
}

bool WriteText(const std::string& path, const std::string& text) {
  File f = File::Create(path);
  return f.IsOpen() && f.Write(text.data(), static_cast<int32_t>(text.size())) && f.Close();
}

TEST(WideFilesTest, EveryOperationKeepsTheRealCharactersOfANames) {
  ScratchDir scratch;
  const std::string folder = scratch / kFolder;
  const WideString wideFolder = WideText(scratch.path()) + L"\\" + kWideFolder;
  ASSERT_TRUE(CreateDirectories(folder + "\\sub"));
  ASSERT_TRUE(SystemSees(wideFolder + L"\\sub"));
  for (const NameRow& r : kNames) {
    SCOPED_TRACE(r.utf8);
    const std::string path = folder + "\\" + r.utf8;
    const WideString wide = wideFolder + L"\\" + r.wide;
    ASSERT_TRUE(WriteText(path, r.utf8));
    EXPECT_TRUE(SystemSees(wide)) << "the system holds another name";
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadWholeFile(path), r.utf8);
    EXPECT_TRUE(Lists(folder, r.utf8));
    ASSERT_TRUE(CopyFileReplacing(path, folder + "\\sub\\" + r.utf8));
    EXPECT_TRUE(SystemSees(wideFolder + L"\\sub\\" + r.wide));
    EXPECT_TRUE(TruncateFile(folder + "\\sub\\" + r.utf8, 1));
    EXPECT_EQ(ReadWholeFile(folder + "\\sub\\" + r.utf8), std::string(r.utf8, 1));
    EXPECT_TRUE(RemoveFile(folder + "\\sub\\" + r.utf8));
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(SystemSees(wide));
    const std::string dir = folder + "\\" + r.utf8 + ".d";
    ASSERT_TRUE(CreateDirectories(dir));
    EXPECT_TRUE(DirectoryExists(dir));
    EXPECT_TRUE(SystemSees(wideFolder + L"\\" + r.wide + L".d"));
    EXPECT_TRUE(RemoveEmptyDirectory(dir));
  }
  const std::string unique = CreateUniqueFile(folder + "\\part");
  ASSERT_FALSE(unique.empty());
  EXPECT_EQ(unique.compare(0, folder.size(), folder), 0);
  EXPECT_TRUE(FileExists(unique));
  // The current directory, in both directions.
  const std::string before = CurrentDir();
  ASSERT_TRUE(SetCurrentDir(folder));
  EXPECT_EQ(CurrentDir(), folder);
  ASSERT_TRUE(SetCurrentDir(before));
}

TEST(WideFilesTest, APathThatIsNotUtf8IsRefusedBeforeTheSystemSeesIt) {
  ScratchDir scratch;
  for (const char* name : {"perch\xe9.txt", "\xc0\xae\xc0\xae\\x", "a\xed\xa0\x80"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(File::Create(scratch / name).IsOpen());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_FALSE(CreateDirectories(scratch / name));
    EXPECT_FALSE(FileExists(scratch / name));
  }
  EXPECT_EQ(test::ListTree(scratch.path()), "");
}

// 12 steps of 31 units: over 400 units below the scratch folder.
std::string DeepBelow(const std::string& base) {
  std::string deep = base;
  for (int i = 0; i < 12; ++i) deep += "\\" + std::string(30, 'd') + std::to_string(i % 10);
  return deep;
}

TEST(WideFilesTest, PathsPastMaxPathWorkInEveryOperation) {
  ScratchDir scratch;
  const std::string deep = DeepBelow(scratch / kFolder);
  ASSERT_GT(WideText(deep).size(), 400u);
  ASSERT_TRUE(CreateDirectories(deep)) << LastErrorText();
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_TRUE(SystemSees(L"\\\\?\\" + WideText(deep)));
  const std::string file = deep + "\\" + kNames[3].utf8;
  ASSERT_TRUE(WriteText(file, "deep")) << LastErrorText();
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(ReadWholeFile(file), "deep");
  EXPECT_TRUE(Lists(deep, kNames[3].utf8));
  // "." and ".." steps are resolved before the long form goes to the system.
  EXPECT_EQ(ReadWholeFile(deep + "\\.\\x\\..\\" + kNames[3].utf8), "deep");
  ASSERT_TRUE(CopyFileReplacing(file, deep + "\\copy.txt"));
  EXPECT_TRUE(TruncateFile(deep + "\\copy.txt", 2));
  EXPECT_EQ(ReadWholeFile(deep + "\\copy.txt"), "de");
  const std::string unique = CreateUniqueFile(deep + "\\part");
  ASSERT_FALSE(unique.empty());
  EXPECT_TRUE(RemoveFile(unique));
  EXPECT_TRUE(RemoveFile(deep + "\\copy.txt"));
  EXPECT_TRUE(RemoveFile(file));
  for (std::string dir = deep; dir.size() > scratch.path().size(); dir.erase(dir.rfind('\\')))
    ASSERT_TRUE(RemoveEmptyDirectory(dir)) << dir.size() << " " << LastErrorText();
  EXPECT_EQ(test::ListTree(scratch.path()), "");
}

// The form the system is given, at CreateDirectory's limit (247 units and
// its terminator) and one unit below it: Wine accepts plain folder paths up
// to MAX_PATH that Windows refuses, so a created folder proves nothing and
// the form itself is checked. Units count, not bytes.
TEST(WideFilesTest, SystemPathTakesTheLongFormFromCreateDirectorysLimitOn) {
  struct Row {
    std::string path;
    std::wstring form;
  };
  const std::string e = "\xc3\xa9";  // one unit, two bytes
  std::string at = "C:\\", below = "C:\\";
  for (int i = 0; i < 244; ++i) at += e;
  for (int i = 0; i < 243; ++i) below += e;
  const std::wstring atWide = L"C:\\" + std::wstring(244, L'\u00e9');
  const std::wstring belowWide = L"C:\\" + std::wstring(243, L'\u00e9');
  const Row rows[] = {
      {"C:\\" + std::string(244, 'a'), L"\\\\?\\C:\\" + std::wstring(244, L'a')},  // 247 units
      {"C:\\" + std::string(243, 'a'), L"C:\\" + std::wstring(243, L'a')},              // 246 units
      {at, L"\\\\?\\" + atWide},
      {below, belowWide},
  };
  for (const Row& r : rows) {
    WideString form;
    ASSERT_TRUE(SystemPath(r.path, form));
    EXPECT_EQ(std::wstring(form.c_str(), form.size()), r.form) << r.path.size() << " bytes";
  }
}

// SetCurrentDirectory takes no long form: a directory too long for it is
// entered by its short name, where the volume has one.
TEST(WideFilesTest, ADirectoryTooLongToBeCurrentIsEnteredByItsShortName) {
  ScratchDir scratch;
  const std::string deep = DeepBelow(scratch.path());
  ASSERT_TRUE(CreateDirectories(deep));
  ASSERT_TRUE(WriteText(deep + "\\here.txt", "here"));
  const std::string before = CurrentDir();
  ASSERT_TRUE(SetCurrentDir(deep)) << LastErrorText();
  EXPECT_LT(CurrentDir().size(), 258u);
  EXPECT_EQ(ReadWholeFile("here.txt"), "here");
  ASSERT_TRUE(SetCurrentDir(before));
  RemoveFile(deep + "\\here.txt");
  for (std::string dir = deep; dir.size() > scratch.path().size(); dir.erase(dir.rfind('\\')))
    RemoveEmptyDirectory(dir);
}

// Wine's own texts, from FormatMessageW.
TEST(WideFilesTest, TheSystemsReasonIsItsOwnText) {
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(LastErrorText(), "File not found.");
  SetLastError(ERROR_SHARING_VIOLATION);
  EXPECT_EQ(LastErrorText(), "Sharing violation.");
}

}  // namespace
}  // namespace kx
