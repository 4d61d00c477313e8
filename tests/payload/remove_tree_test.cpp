// Emptying a work directory, folders and all, never through a link.
#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/file_io.h"
#include "platform/remove_tree.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ListTree;
using test::ScratchDir;
using test::WriteWholeFile;

TEST(RemoveTreeTest, EmptiesFoldersAndFilesAndKeepsTheDirectory) {
  ScratchDir root;
  const std::string work = root / "KX1.tmp";
  ASSERT_TRUE(CreateDirectories(work + "\\docs\\deep\\deeper"));
  ASSERT_TRUE(CreateDirectories(work + "\\empty"));
  WriteWholeFile(work + "\\setup.exe", "MZ");
  WriteWholeFile(work + "\\docs\\a.txt", "a");
  WriteWholeFile(work + "\\docs\\deep\\deeper\\b.txt", "b");
  WriteWholeFile(root / "beside.txt", "beside");
  EXPECT_TRUE(RemoveTreeContents(work));
  EXPECT_TRUE(DirectoryExists(work));
  EXPECT_EQ(ListTree(root.path()), "KX1.tmp\\\nbeside.txt\n");
}

TEST(RemoveTreeTest, AMissingDirectoryIsNotEmptied) {
  ScratchDir root;
  EXPECT_FALSE(RemoveTreeContents(root / "absent"));
}

#ifndef _WIN32
// Links are made here from the POSIX side: under Wine a Windows program can
// make none (CreateSymbolicLinkA answers yes and makes nothing).
TEST(RemoveTreeTest, ALinkIsRemovedItselfNeverWhatItPointsTo) {
  ScratchDir root;
  const std::string work = root / "KX1.tmp";
  ASSERT_TRUE(CreateDirectories(work + "\\docs"));
  ASSERT_TRUE(CreateDirectories(root / "outside\\folder"));
  WriteWholeFile(root / "outside\\keep.txt", "keep");
  WriteWholeFile(root / "outside\\folder\\kept.txt", "kept");
  const std::string native = NativePath(work);
  ASSERT_EQ(symlink(NativePath(root / "outside").c_str(), (native + "/docs/folder-link").c_str()), 0);
  ASSERT_EQ(symlink(NativePath(root / "outside\\keep.txt").c_str(), (native + "/file-link").c_str()), 0);
  // The work directory itself given through a link is not entered either.
  ASSERT_EQ(symlink(native.c_str(), NativePath(root / "work-link").c_str()), 0);
  EXPECT_FALSE(RemoveTreeContents(root / "work-link"));
  EXPECT_TRUE(DirectoryExists(work + "\\docs"));

  EXPECT_TRUE(RemoveTreeContents(work));
  EXPECT_EQ(ListTree(work), "");
  EXPECT_EQ(test::ReadWholeFile(root / "outside\\keep.txt"), "keep");
  EXPECT_EQ(test::ReadWholeFile(root / "outside\\folder\\kept.txt"), "kept");
}
#endif

}  // namespace
}  // namespace kx
