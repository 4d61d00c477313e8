// How the file layer opens files: access, sharing and disposition as the
// system is asked for them, for a new and for an existing file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_calls_win32.h"
#include "platform/file_io.h"
#include "platform/new_file.h"
#include "platform/truncate_file.h"
#include "platform/wide_path_win32.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ScratchDir;
using test::WriteWholeFile;

struct Open {
  DWORD access;
  DWORD share;
  DWORD disposition;
  bool operator==(const Open& o) const {
    return access == o.access && share == o.share && disposition == o.disposition;
  }
};

std::ostream& operator<<(std::ostream& out, const Open& o) {
  return out << "{access " << std::hex << o.access << ", share " << o.share << ", disposition "
             << std::dec << o.disposition << "}";
}

struct Opens {
  static inline std::vector<Open> seen;
  static inline std::vector<WideString> names;  // every name the system was given
  static HANDLE WINAPI CreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa,
                                  DWORD disposition, DWORD flags, HANDLE model) {
    seen.push_back({access, share, disposition});
    names.push_back(name);
    return ::CreateFileW(name, access, share, sa, disposition, flags, model);
  }
  static BOOL WINAPI DeleteFile(LPCWSTR name) {
    names.push_back(name);
    return ::DeleteFileW(name);
  }
  static BOOL WINAPI CreateDirectory(LPCWSTR name, LPSECURITY_ATTRIBUTES sa) {
    names.push_back(name);
    return ::CreateDirectoryW(name, sa);
  }
  static BOOL WINAPI RemoveDirectory(LPCWSTR name) {
    names.push_back(name);
    return ::RemoveDirectoryW(name);
  }
};

// The system's values, written out: CREATE_NEW 1, CREATE_ALWAYS 2,
// OPEN_EXISTING 3; GENERIC_READ 0x80000000, GENERIC_WRITE 0x40000000;
// FILE_SHARE_READ 1, FILE_SHARE_WRITE 2.
constexpr Open kNew{0x40000000, 1, 1};
constexpr Open kReplace{0x40000000, 1, 2};
constexpr Open kReadSharing{0x80000000, 3, 3};
constexpr Open kReadDenyingWrites{0x80000000, 1, 3};
constexpr Open kCutInPlace{0x40000000, 1, 3};

class OpenModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SystemFileCalls();
    SystemFileCalls().createFile = &Opens::CreateFile;
    SystemFileCalls().deleteFile = &Opens::DeleteFile;
    SystemFileCalls().createDirectory = &Opens::CreateDirectory;
    SystemFileCalls().removeDirectory = &Opens::RemoveDirectory;
  }
  void TearDown() override { SystemFileCalls() = saved_; }
  // The opens `action` asks for, with or without a file there before.
  std::vector<Open> OpensOf(bool existing, void (*action)(const std::string&)) {
    ScratchDir dir;
    const std::string path = dir / "target.bin";
    if (existing) WriteWholeFile(path, "existing content");
    Opens::seen.clear();
    action(path);
    return Opens::seen;
  }
  FileCalls saved_;
};

// A new file is made with CREATE_NEW alone: CREATE_ALWAYS makes Wine
// truncate even a file it has just made, and ext4 then writes the whole file
// out at its close (0.3 s frozen on 550 MB). Only an existing file is
// replaced with CREATE_ALWAYS.
TEST_F(OpenModesTest, ANewFileIsMadeWithCreateNewAndOnlyAnExistingOneIsReplaced) {
  const auto create = [](const std::string& p) { EXPECT_TRUE(File::Create(p).IsOpen()); };
  const auto guarded = [](const std::string& p) { EXPECT_TRUE(NewFile(p).Commit()); };
  EXPECT_EQ(OpensOf(false, create), (std::vector<Open>{kNew}));
  EXPECT_EQ(OpensOf(true, create), (std::vector<Open>{kNew, kReplace}));
  EXPECT_EQ(OpensOf(false, guarded), (std::vector<Open>{kNew}));
  EXPECT_EQ(OpensOf(true, guarded), (std::vector<Open>{kNew, kReplace}));
}

TEST_F(OpenModesTest, ReadingSharesWhatItPromises) {
  EXPECT_EQ(OpensOf(true, [](const std::string& p) { EXPECT_TRUE(File::OpenRead(p).IsOpen()); }),
            (std::vector<Open>{kReadSharing}));
  EXPECT_EQ(OpensOf(true, [](const std::string& p) { EXPECT_TRUE(File::OpenRead(p, true).IsOpen()); }),
            (std::vector<Open>{kReadDenyingWrites}));
  EXPECT_EQ(OpensOf(false, [](const std::string& p) { EXPECT_FALSE(File::OpenRead(p).IsOpen()); }),
            (std::vector<Open>{kReadSharing}));
}

TEST_F(OpenModesTest, CuttingOpensTheExistingFileOnly) {
  EXPECT_EQ(OpensOf(true, [](const std::string& p) { EXPECT_TRUE(TruncateFile(p, 3)); }),
            (std::vector<Open>{kCutInPlace}));
  EXPECT_EQ(OpensOf(false, [](const std::string& p) { EXPECT_FALSE(TruncateFile(p, 3)); }),
            (std::vector<Open>{kCutInPlace}));
}

// Wine takes long paths in their plain form too, so what shows the rule
// here is the name each call hands the system: from 247 units on the "\\?\"
// form of the absolute path, "." and ".." resolved; below, the path as given.
TEST_F(OpenModesTest, LongPathsReachTheSystemInTheLongForm) {
  ScratchDir dir;
  const std::string base = dir / std::string(120, 'd');
  const std::string deep = base + "\\" + std::string(120, 'e');
  const WideString wideDeep = WideText(deep);
  ASSERT_GE(wideDeep.size(), 247u);
  Opens::names.clear();
  ASSERT_TRUE(CreateDirectories(deep));
  ASSERT_TRUE(File::Create(deep + "\\f.txt").Close());
  ASSERT_TRUE(File::OpenRead(base + "\\x\\..\\" + std::string(120, 'e') + "\\f.txt").IsOpen());
  ASSERT_TRUE(RemoveFile(deep + "\\f.txt"));
  ASSERT_TRUE(RemoveEmptyDirectory(deep));
  ASSERT_TRUE(RemoveEmptyDirectory(base));
  const WideString longForm = L"\\\\?\\" + wideDeep;
  const WideString shortBase = WideText(base);
  EXPECT_EQ(Opens::names,
            (std::vector<WideString>{shortBase, longForm, longForm + L"\\f.txt", longForm + L"\\f.txt",
                                       longForm + L"\\f.txt", longForm, shortBase}));
}

}  // namespace
}  // namespace kx
