#include <gtest/gtest.h>

#include <vector>

#include "archive/gunzip.h"
#include "platform/file_io.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::FixturePath;
using test::ReadWholeFile;
using test::ScratchDir;

TEST(GunzipFileTest, ExpandsFilesOfGzipAndPigz) {
  struct Row {
    const char* gz;
    const char* plain;
  };
  for (const Row& r : {Row{"counting.txt.gz", "counting.txt"}, Row{"random.bin.gz", "random.bin"},
                       Row{"empty.gz", "empty.raw"}, Row{"gnu_v7.tar.gz", "gnu_v7.tar"}}) {
    ScratchDir dir;
    EXPECT_EQ(GunzipFile(FixturePath(r.gz), dir / "out"), kGunzipOk) << r.gz;
    EXPECT_EQ(ReadWholeFile(dir / "out"), ReadWholeFile(FixturePath(r.plain))) << r.gz;
  }
}

TEST(GunzipFileTest, DamagedStreamGivesItsCodeAndNoTarget) {
  // Cut short, and with one byte of its compressed data changed (the CRC
  // catches what inflate does not).
  std::string flipped = ReadWholeFile(FixturePath("counting.txt.gz"));
  flipped[flipped.size() / 2] ^= 0x01;
  for (const std::string& damaged : {ReadWholeFile(FixturePath("truncated.gz")), flipped}) {
    ScratchDir dir;
    test::WriteWholeFile(dir / "in.gz", damaged);
    EXPECT_EQ(GunzipFile(dir / "in.gz", dir / "out"), kGunzipDamaged);
    EXPECT_EQ(test::ListTree(dir.path()), "in.gz\n") << "a short target was left";
  }
}

TEST(GunzipFileTest, FileThatIsNotGzipIsCopiedThrough) {
  ScratchDir dir;
  test::WriteWholeFile(dir / "plain.txt", "not compressed at all");
  EXPECT_EQ(GunzipFile(dir / "plain.txt", dir / "out"), kGunzipOk);
  EXPECT_EQ(ReadWholeFile(dir / "out"), "not compressed at all");
}

TEST(GunzipFileTest, ReportsMissingSourceAndUncreatableTarget) {
  ScratchDir dir;
  std::vector<std::string> said;
  GunzipSettings loud;
  loud.showMessages = true;
  loud.report = [&](const std::string& s) { said.push_back(s); };

  EXPECT_EQ(GunzipFile(dir / "missing.gz", dir / "out", loud), kGunzipCannotOpen);
  EXPECT_FALSE(FileExists(dir / "out"));

  test::WriteWholeFile(dir / "c.gz", ReadWholeFile(FixturePath("counting.txt.gz")));
  EXPECT_EQ(GunzipFile(dir / "c.gz", dir / "no-such-dir\\out", loud), kGunzipCannotCreate);
  // The source was closed again: the driver can delete it.
  EXPECT_TRUE(RemoveFile(dir / "c.gz"));

  EXPECT_EQ(said, (std::vector<std::string>{"Can't open: " + (dir / "missing.gz"),
                                            "Can't create: " + (dir / "no-such-dir\\out")}));
}

TEST(GunzipFileTest, BuildSettingsAreQuietAndKeepTheSource) {
  const GunzipSettings& build = BuildGunzipSettings();
  EXPECT_FALSE(build.showMessages);
  EXPECT_FALSE(build.deleteSource);
  ScratchDir dir;
  test::WriteWholeFile(dir / "c.gz", ReadWholeFile(FixturePath("counting.txt.gz")));
  GunzipFile(dir / "c.gz", dir / "out");
  EXPECT_TRUE(FileExists(dir / "c.gz"));
  GunzipSettings deleting;
  deleting.deleteSource = true;
  EXPECT_EQ(GunzipFile(dir / "c.gz", dir / "out2", deleting), kGunzipOk);
  EXPECT_FALSE(FileExists(dir / "c.gz"));
  EXPECT_EQ(ReadWholeFile(dir / "out2"), ReadWholeFile(FixturePath("counting.txt")));
}

}  // namespace
}  // namespace kx
