// The tar and gzip stages of the builder, checked against the installer's
// own reader and against GNU tar and gzip.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/gunzip.h"
#include "archive/tar_reader.h"
#include "platform/file_io.h"
#include "tests/support/test_support.h"
#include "tests/tools/tools_test_support.h"
#include "tools/gzip_writer.h"
#include "tools/tar_writer.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

struct StringSink : tools::ByteSink {
  void Write(const char* data, size_t size) override { bytes.append(data, size); }
  std::string bytes;
};

std::string TarOf(const std::string& dir) {
  StringSink sink;
  tools::WriteTar(tools::CollectTarEntries(dir), sink);
  return sink.bytes;
}

TEST(TarWriterTest, InstallerReaderSeesEveryEntryInOrderWithGoodChecksums) {
  ScratchDir dir;
  WriteSetupTree(dir.path() + "/setup");
  const std::string tar = TarOf(dir.path() + "/setup");
  EXPECT_EQ(tar.size() % 512, 0u);
  WriteWholeFile(dir / "setup.tar", tar);

  TTarArchive reader(dir / "setup.tar", false);
  std::vector<std::string> names;
  TTarDirRec e;
  while (reader.ReadNextHeader(e)) {
    names.push_back(e.EntryName);
    EXPECT_TRUE(e.HeaderSumOk) << e.EntryName;
    EXPECT_EQ(e.EntryType, e.EntryName.back() == '/' ? tetDirectory : tetRegular) << e.EntryName;
    EXPECT_EQ(e.ModifiedAt, 25569.0) << e.EntryName;  // 1970-01-01: fixed time
    EXPECT_EQ(e.OwnerId, 0);
    EXPECT_EQ(e.FormatTag, "ustar");
  }
  const std::vector<std::string> expected{"./",
                                          "./blank.txt",
                                          "./lib/",
                                          "./lib/block.bin",
                                          "./lib/empty/",
                                          "./lib/nested/",
                                          "./lib/nested/deep/",
                                          "./lib/nested/deep/core.bin",
                                          "./lib/readme.txt",
                                          "./setup.exe",
                                          "./version.txt"};
  EXPECT_EQ(names, expected);
}

TEST(TarWriterTest, GnuTarExtractsTheSameTree) {
  ScratchDir dir;
  WriteSetupTree(dir.path() + "/setup");
  WriteWholeFile(dir / "setup.tar", TarOf(dir.path() + "/setup"));
  fs::create_directories(dir.path() + "/out");
  const ProgramRun run =
      RunProgram({"tar", "-xf", dir.path() + "/setup.tar", "-C", dir.path() + "/out"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectSameTree(dir.path() + "/setup", dir.path() + "/out");
}

TEST(TarWriterTest, NameOfExactly100BytesIsKeptWhole) {
  ScratchDir dir;
  const std::string file(98, 'n');  // "./" + 98 = 100 bytes, no NUL in the field
  fs::create_directories(dir.path() + "/setup");
  WriteWholeFile(dir.path() + "/setup/" + file, "x");
  WriteWholeFile(dir / "setup.tar", TarOf(dir.path() + "/setup"));
  TTarArchive reader(dir / "setup.tar", false);
  TTarDirRec e;
  ASSERT_TRUE(reader.ReadNextHeader(e));  // "./"
  ASSERT_TRUE(reader.ReadNextHeader(e));
  EXPECT_EQ(e.EntryName, "./" + file);
  EXPECT_TRUE(e.HeaderSumOk);
}

// The layout sizes a folder's stream before it is written (the integrity
// record gives it as the pack's expanded length): it must be the stream's.
TEST(TarWriterTest, LayoutGivesTheStreamsSizeAndWhereEachFileEnds) {
  ScratchDir dir;
  WriteSetupTree(dir.path() + "/setup");
  const std::vector<tools::TarEntry> entries = tools::CollectTarEntries(dir.path() + "/setup");
  const std::string tar = TarOf(dir.path() + "/setup");
  const tools::TarLayout layout = tools::LayoutOf(entries);
  EXPECT_EQ(layout.size, tar.size());
  // A file's data and filler end where the reader finds the next header,
  // or the two closing zero blocks.
  WriteWholeFile(dir / "setup.tar", tar);
  TTarArchive reader(dir / "setup.tar", false);
  std::vector<uint64_t> ends;
  bool afterFile = false;
  TTarDirRec e;
  while (reader.ReadNextHeader(e)) {
    if (afterFile) ends.push_back(static_cast<uint64_t>(e.HeaderOffset));
    afterFile = e.EntryName.back() != '/';
  }
  if (afterFile) ends.push_back(tar.size() - 1024);
  EXPECT_EQ(layout.fileEnds, ends);
  EXPECT_EQ(ends.size(), 6u);
}

TEST(GzipWriterTest, StreamWrittenInPiecesExpandsToTheInput) {
  std::string input = NoiseBytes(300000, 1);
  for (int i = 0; i < 30000; ++i) input += "row " + std::to_string(i) + "\n";
  StringSink sink;
  tools::GzipWriter gzip(sink);
  const size_t pieces[] = {1, 1000, 70000, 3, 262144};
  size_t at = 0;
  for (size_t i = 0; at < input.size(); i = (i + 1) % 5) {
    const size_t n = std::min(pieces[i], input.size() - at);
    gzip.Write(input.data() + at, n);
    at += n;
  }
  gzip.Finish();

  ScratchDir dir;
  WriteWholeFile(dir / "data.gz", sink.bytes);
  EXPECT_EQ(sink.bytes.substr(4, 4), std::string(4, '\0'));  // no time stamp
  EXPECT_EQ(RunProgram({"gzip", "-t", dir.path() + "/data.gz"}).exitCode, 0);
  ASSERT_EQ(GunzipFile(dir / "data.gz", dir / "data"), kGunzipOk);
  EXPECT_EQ(ReadWholeFile(dir / "data"), input);
}

}  // namespace
}  // namespace kx::test
