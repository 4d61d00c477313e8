// The tar and gzip stages of the builder, checked against the installer's
// own reader and against GNU tar and gzip.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <set>

#include "archive/gunzip.h"
#include "archive/tar_reader.h"
#include "platform/file_io.h"
#include "tests/support/tar_image.h"
#include "tests/support/test_support.h"
#include "tests/tools/tools_test_support.h"
#include "tools/gzip_writer.h"
#include "tools/tar_writer.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// The stream of WriteSetupTree's tree as the writer has always made it.
constexpr uLong kPlainTreeCrc = 4023116901u;

// Keeps everything written to it in one string.
struct StringSink : tools::ByteSink {
  void Write(const char* data, size_t size) override { bytes.append(data, size); }
  std::string bytes;
};

// Collects the folder's entries and writes them as one tar stream in memory.
std::string TarOf(const std::string& dir) {
  StringSink sink;
  tools::WriteTar(tools::CollectTarEntries(dir), sink);
  return sink.bytes;
}

TEST(TarWriterTest, InstallerReaderSeesEveryEntryInOrderWithGoodChecksums) {
  ScratchDir dir;
  WriteSetupTree(dir.path() + "/setup");
  const std::string tar = TarOf(dir.path() + "/setup");
  // A tar stream is made only of whole 512-byte blocks.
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
  // "./" first, then each folder followed by its contents, names in byte order: "./lib/block.bin"
  // comes before "./lib/empty/".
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
  // The first header is the root folder "./".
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
    // The header after a file starts where that file's data and filler end.
    if (afterFile) ends.push_back(static_cast<uint64_t>(e.HeaderOffset));
    afterFile = e.EntryName.back() != '/';
  }
  // If the last entry is a file, it ends before the two closing 512-byte zero blocks.
  if (afterFile) ends.push_back(tar.size() - 1024);
  EXPECT_EQ(layout.fileEnds, ends);
  // blank.txt, block.bin, core.bin, readme.txt, setup.exe and version.txt: six files.
  EXPECT_EQ(ends.size(), 6u);
}

// A tree of plain ASCII names of at most 100 bytes is written exactly as it
// always was: installers built before keep their bytes.
TEST(TarWriterTest, PlainTreeKeepsItsBytes) {
  ScratchDir dir;
  // A short setup.exe of 24 bytes keeps the stream independent of PeImage.
  WriteSetupTree(dir.path() + "/setup", "MZ pretend setup program");
  const std::string tar = TarOf(dir.path() + "/setup");
  // 11 headers, 548 data blocks (core.bin 137, readme.txt 408, block.bin, setup.exe and
  // version.txt 1 each, blank.txt 0) and 2 closing blocks: 561 × 512 = 287232.
  EXPECT_EQ(tar.size(), 287232u);
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(tar.data()), static_cast<uInt>(tar.size())),
            kPlainTreeCrc);
}

// Names of the real world: Windows-1252 letters, others, astral ones, past
// 100 bytes, deep.
std::vector<std::string> NameTable() {
  std::string deep;
  // Thirty "levelN/" parts add up to 230 bytes, well past the 100-byte name field.
  for (int i = 0; i < 30; ++i) deep += "level" + std::to_string(i) + "/";
  return {
      "caf\xc3\xa9 na\xc3\xafve \xe2\x80\x93 \xe2\x82\xac.txt",
      "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e/\xe8\xaa\xac\xe6\x98\x8e.txt",
      "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac.txt",
      "emoji \xf0\x9f\x98\x80.txt",
      "node_modules/@babel/plugin-transform-async-generator-functions/lib/helpers/index.js.map",
      std::string(98, 'n'),
      std::string(200, 'w') + ".txt",
      deep + "f.txt",
      "pi\xc3\xb1" "a/" + std::string(120, 'x'),
  };
}

TEST(TarWriterTest, NamesBeyondTheOldFieldReachTheReaderAndGnuTar) {
  ScratchDir dir;
  const std::string root = dir.path() + "/setup";
  for (const std::string& name : NameTable()) {
    fs::create_directories(fs::path(root + "/" + name).parent_path());
    WriteWholeFile(root + "/" + name, name);
  }
  const std::string tar = TarOf(root);
  WriteWholeFile(dir / "setup.tar", tar);
  // The layout has to size the stream exactly even when names need more than the header's field.
  EXPECT_EQ(tools::LayoutOf(tools::CollectTarEntries(root)).size, tar.size());

  TTarArchive reader(dir / "setup.tar", false);
  std::set<std::string> files;
  TTarDirRec e;
  while (reader.ReadNextHeader(e)) {
    EXPECT_TRUE(e.HeaderSumOk) << e.EntryName;
    // Only files are compared, since the folders on the way to them are written as entries of
    // their own.
    if (e.EntryName.back() != '/') files.insert(e.EntryName);
  }
  std::set<std::string> expected;
  for (const std::string& name : NameTable()) expected.insert("./" + name);
  EXPECT_EQ(files, expected);

  fs::create_directories(dir.path() + "/out");
  const ProgramRun run = RunProgram({"tar", "-xf", dir.path() + "/setup.tar", "-C", dir.path() + "/out"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectSameTree(root, dir.path() + "/out");
}

// A file past the octal size field's 8 GiB gets a pax "size" record; the
// installer's reader takes it over the header's field. Sizes up to the limit
// stay in the field.
TEST(TarWriterTest, SizesPastTheOctalFieldGoIntoAPaxRecord) {
  // Sizes just below, at and just past the 31-bit boundary, and at, one past and above
  // kTarOctalSizeLimit.
  const uint64_t sizes[] = {0x7FFFFFFFull, 0x80000000ull, 2791728742ull, tools::kTarOctalSizeLimit,
                            tools::kTarOctalSizeLimit + 1, 9663676416ull};
  for (const uint64_t size : sizes) {
    SCOPED_TRACE(size);
    const tools::TarEntry entry{"./big.bin", "", false, size};
    const std::string records = tools::PaxRecordsFor(entry);
    const bool pax = size > tools::kTarOctalSizeLimit;
    EXPECT_EQ(records, pax ? PaxRecord("size", std::to_string(size)) : "");
    const std::array<char, 512> h = tools::TarHeader(entry);
    const std::string header(h.data(), h.size());
    // Only the headers, no data: the reader needs just them to report the name and size.
    const std::string archive =
        (pax ? PaxEntry(records) : "") + header;
    ScratchDir dir;
    // 1024 zero bytes close the archive.
    WriteWholeFile(dir / "a.tar", archive + std::string(1024, '\0'));
    TTarArchive reader(dir / "a.tar", false);
    TTarDirRec e;
    ASSERT_TRUE(reader.ReadNextHeader(e));
    EXPECT_EQ(e.EntryName, "./big.bin");
    EXPECT_EQ(e.DataSize, static_cast<int64_t>(size));
    EXPECT_TRUE(e.HeaderSumOk);
    const uint64_t layout = tools::LayoutOf({entry}).size;
    // A pax record adds its own header block and one block of records; data is rounded up to whole
    // blocks, e.g. 2791728742 bytes becomes 5452596 × 512 = 2791729152.
    EXPECT_EQ(layout, (pax ? 512 + 512 : 0) + 512 + (size + 511) / 512 * 512 + 1024);
  }
}

// Links in the source folder that lead to a file inside it are stored as
// that file's bytes.
TEST(TarWriterTest, LinksToFilesInsideTheFolderAreStoredAsTheirBytes) {
  ScratchDir dir;
  const std::string root = dir.path() + "/setup";
  fs::create_directories(root + "/tool");
  WriteWholeFile(root + "/tool/cli.js", "#!/usr/bin/env node");
  fs::create_directories(root + "/node_modules/.bin");
  // A relative link, an absolute one and a link to a link, all ending at tool/cli.js inside the
  // folder.
  fs::create_symlink("../../tool/cli.js", root + "/node_modules/.bin/cli");
  fs::create_symlink(root + "/tool/cli.js", root + "/absolute.js");
  fs::create_symlink("node_modules/.bin/cli", root + "/chain.js");
  WriteWholeFile(dir / "setup.tar", TarOf(root));
  fs::create_directories(dir.path() + "/out");
  const ProgramRun run = RunProgram({"tar", "-xf", dir.path() + "/setup.tar", "-C", dir.path() + "/out"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* copy : {"node_modules/.bin/cli", "absolute.js", "chain.js"}) {
    const fs::path out = dir.path() + "/out/" + copy;
    // symlink_status looks at the extracted entry itself, so a link that reaches a regular file
    // does not pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out))) << copy;
    EXPECT_EQ(ReadWholeFile(out.string()), "#!/usr/bin/env node") << copy;
  }
}

TEST(GzipWriterTest, StreamWrittenInPiecesExpandsToTheInput) {
  std::string input = NoiseBytes(300000, 1);
  for (int i = 0; i < 30000; ++i) input += "row " + std::to_string(i) + "\n";
  StringSink sink;
  tools::GzipWriter gzip(sink);
  // Sizes from 1 byte to 256 KiB, taken in turn until the input runs out.
  const size_t pieces[] = {1, 1000, 70000, 3, 262144};
  size_t at = 0;
  for (size_t i = 0; at < input.size(); i = (i + 1) % 5) {
    const size_t n = std::min(pieces[i], input.size() - at);
    gzip.Write(input.data() + at, n);
    at += n;
  }
  // Finish has to be called for the stream to be complete.
  gzip.Finish();

  ScratchDir dir;
  WriteWholeFile(dir / "data.gz", sink.bytes);
  EXPECT_EQ(sink.bytes.substr(4, 4), std::string(4, '\0'));  // no time stamp
  EXPECT_EQ(RunProgram({"gzip", "-t", dir.path() + "/data.gz"}).exitCode, 0);
  // Checked both by gzip and by the installer's own reader, which must give back the input byte
  // for byte.
  ASSERT_EQ(GunzipFile(dir / "data.gz", dir / "data"), kExpandOk);
  EXPECT_EQ(ReadWholeFile(dir / "data"), input);
}

}  // namespace
}  // namespace kx::test
