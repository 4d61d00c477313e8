#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/install_driver.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
#include "tests/support/installer_image.h"
#include "tests/support/tar_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::Pack;
using test::PeImage;
using test::ReadWholeFile;
using test::ScratchDir;
using test::TarEnd;
using test::TarEntry;
using test::TarEntrySpec;

// Records what the run asks of its window and of the system.
class FakeHost : public TInstallHost {
 public:
  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  void SetProgressRange(int32_t maximum) override { progressMax = maximum; }
  void SetProgressPosition(int32_t position) override { positions.push_back(position); }
  void ProcessMessages() override { ++yields; }
  void SetBusy(bool busy) override { busyChanges.push_back(busy); }
  void WindowOrigin(int& left, int& top) override {
    left = 708;
    top = -40;
  }
  void ShowStop(const std::string& caption, const std::string& text) override {
    stops.push_back(caption + " | " + text);
  }
  void Terminate() override { ++terminations; }
  bool StartProgram(const std::string& path, const std::string& parameters,
                    const std::string& directory) override {
    started.push_back(path + " | " + parameters + " | " + directory);
    return FileExists(path);
  }
  uint32_t Milliseconds() override { return clock += 10; }

  std::vector<std::string> statuses, stops, started;
  std::vector<int32_t> positions;
  std::vector<bool> busyChanges;
  int32_t progressMax = -1;
  int yields = 0, terminations = 0;
  uint32_t clock = 0;
};

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateDirectories(work_)); }
  void TearDown() override { SetCurrentDir(root_.path()); }

  void Run(const std::string& installer, std::vector<std::string> args = {}, bool debug = false) {
    test::WriteWholeFile(program_, installer);
    TRunSettings s{program_, std::move(args), work_, debug};
    TInstallDriver driver(host_, s);
    driver.goSetup();
    driver.goSetup();  // activation again: no second run
  }

  ScratchDir root_;
  std::string program_ = root_ / "KX6Setup.exe";
  std::string work_ = root_ / "KX1F3.tmp";
  FakeHost host_;
};

TEST_F(DriverTest, ShippedLayoutEndsWithTheSetupProgramStarted) {
  const std::string installer =
      PeImage() + Pack("KX6.itz\n", "interface") + Pack("KX6.ptz\n", "program") +
      Pack("setup.stz\n", ReadWholeFile(test::FixturePath("setup.stz"))) + Pack("manifest.txt\n", "list") +
      Pack("KX6.upz\n", "update") + Pack("KX6\n", "last");
  Run(installer, {"--nodelete", "C:\\x y"});

  EXPECT_EQ(test::ListTree(work_),
            "KX6\nKX6.itz\nKX6.ptz\nKX6.upz\nmanifest.txt\nsetup.exe\nversion.txt\n");
  EXPECT_EQ(ReadWholeFile(work_ + "\\setup.exe"), "MZ setup");
  EXPECT_EQ(ReadWholeFile(work_ + "\\KX6"), "last");
  EXPECT_EQ(host_.statuses, (std::vector<std::string>{GetLangMsg(G_Lang_VerificaArchivio),
                                                      GetLangMsg(G_Lang_EstrazioneFile),
                                                      GetLangMsg(G_Lang_AvvioSetup)}));
  EXPECT_EQ(host_.progressMax, static_cast<int32_t>(installer.size()) - 7);
  EXPECT_EQ(host_.started, std::vector<std::string>{work_ + "\\setup.exe | /p 708,-40 \"--nodelete\" \"C:\\x y\" | " + work_});
  EXPECT_TRUE(host_.stops.empty());
  EXPECT_EQ(host_.terminations, 1);
  EXPECT_EQ(host_.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(DriverTest, ExpandsGzipAndTarPacksByExtensionInAnyCase) {
  Run(PeImage() + Pack("data.SGZ\n", ReadWholeFile(test::FixturePath("data.sgz"))) +
      Pack("bundle.Str\n", TarEntry(TarEntrySpec("docs/a.txt", "A")) + TarEnd()) +
      Pack("setup.exe\n", "MZ"));
  EXPECT_EQ(test::ListTree(work_), "data\ndocs\\\ndocs\\a.txt\nsetup.exe\n");
  EXPECT_EQ(ReadWholeFile(work_ + "\\data"), "expanded");
  EXPECT_EQ(host_.started.size(), 1u);
  EXPECT_TRUE(host_.stops.empty());
}
TEST_F(DriverTest, MissingSourceIsReportedAndTheWorkDirectoryRemoved) {
  test::WriteWholeFile(work_ + "\\left-over.txt", "x");
  Run(PeImage() + Pack("setup.exe\n", "MZ"), {"--debug"}, /*debug=*/true);  // no test\autoinstall.exe
  EXPECT_EQ(host_.stops, std::vector<std::string>{GetLangMsg(G_Lang_ErroreDecompressione) + " | " +
                                                  GetLangMsg(G_Lang_FileDanneggiato) + "\r\n\r\n" +
                                                  GetLangMsg(G_Lang_RiscaricaTutto1)});
  EXPECT_FALSE(DirectoryExists(work_));
  EXPECT_TRUE(host_.started.empty());
  EXPECT_EQ(host_.terminations, 1);
}

TEST_F(DriverTest, DebugFlagReadsTheTestCopyBesideTheProgram) {
  ASSERT_TRUE(CreateDirectories(root_ / "test"));
  test::WriteWholeFile(root_ / "test\\autoinstall.exe", PeImage() + Pack("setup.exe\n", "MZ debug"));
  Run("not an installer at all", {}, /*debug=*/true);
  EXPECT_EQ(ReadWholeFile(work_ + "\\setup.exe"), "MZ debug");
  EXPECT_TRUE(host_.stops.empty());
}

TEST_F(DriverTest, DamagedPayloadsAreReportedWithNothingExtracted) {
  const std::string damaged = GetLangMsg(G_Lang_Attenzione) + " | " +
                              GetLangMsg(G_Lang_ArchivioDanneggiato) + "\r\n\r\n" +
                              GetLangMsg(G_Lang_RiscaricaTutto2);
  const std::string cases[] = {
      PeImage() + Pack("setup.exe\n", "MZ") + "cut",                // no final end marker
      "MZ but nothing else",                                        // not an executable
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("..\\evil.dll\n", "x"),  // hostile name
  };
  for (const std::string& installer : cases) {
    host_ = FakeHost();
    Run(installer);
    EXPECT_EQ(host_.stops, std::vector<std::string>{damaged});
    EXPECT_EQ(test::ListTree(work_), "");
    EXPECT_TRUE(host_.started.empty());
    EXPECT_EQ(host_.terminations, 1);
  }
}

TEST_F(DriverTest, MissingSetupProgramIsReportedAndTheFilesStay) {
  Run(PeImage() + Pack("readme.txt\n", "hello"));
  EXPECT_EQ(host_.stops, std::vector<std::string>{GetLangMsg(G_Lang_Attenzione) + " | " +
                                                  GetLangMsg(G_Lang_SetupNonTrovato)});
  EXPECT_EQ(test::ListTree(work_), "readme.txt\n");
  EXPECT_EQ(host_.terminations, 1);
}

TEST_F(DriverTest, APackThatCannotBeWrittenEndsTheRunBeforeSetupStarts) {
  ASSERT_TRUE(CreateDirectories(work_ + "\\blocked.txt"));  // a directory where the file goes
  Run(PeImage() + Pack("setup.exe\n", "MZ") + Pack("blocked.txt\n", "data"));
  ASSERT_EQ(host_.stops.size(), 1u);
  EXPECT_EQ(host_.stops[0].rfind(GetLangMsg(G_Lang_Errore) + " | " + GetLangMsg(G_Lang_ErroreCartella) +
                                     "\r\n\r\nCannot create file", 0),
            0u)
      << host_.stops[0];
  EXPECT_NE(host_.stops[0].find("blocked.txt"), std::string::npos);
  EXPECT_TRUE(host_.started.empty());
  EXPECT_EQ(host_.terminations, 1);
}

TEST_F(DriverTest, DamagedPackContentIsReportedAsADamagedArchive) {
  const std::string gz = ReadWholeFile(test::FixturePath("data.sgz"));
  std::string tarCut = TarEntry(TarEntrySpec("big.bin", std::string(5000, 'b')));
  tarCut.resize(512 + 1024);
  const std::string packs[] = {
      Pack("data.sgz\n", gz.substr(0, gz.size() - 6)),    // gzip cut short
      Pack("setup.stz\n", gz.substr(0, gz.size() / 2)),   // gzip around a tar, cut short
      Pack("bundle.str\n", tarCut),                      // tar entry data cut short
  };
  for (const std::string& pack : packs) {
    host_ = FakeHost();
    ClearWorkDirectory(work_);
    Run(PeImage() + Pack("setup.exe\n", "MZ") + pack);
    EXPECT_EQ(host_.stops, std::vector<std::string>{GetLangMsg(G_Lang_Attenzione) + " | " +
                                                    GetLangMsg(G_Lang_ArchivioDanneggiato) + "\r\n\r\n" +
                                                    GetLangMsg(G_Lang_RiscaricaTutto2)});
    EXPECT_TRUE(host_.started.empty());
    EXPECT_EQ(host_.terminations, 1);
    // Nothing half-expanded beside the files already in place.
    const std::string tree = test::ListTree(work_);
    EXPECT_EQ(tree.find("data\n"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("big.bin"), std::string::npos) << tree;
  }
}

// With an integrity record first in the payload, a pack that is not as
// built ends the run before setup.exe starts, with the work directory emptied
// of what was copied; an intact payload leaves no trace of the record.
TEST_F(DriverTest, APayloadHeldToItsIntegrityRecord) {
  const std::string stz = ReadWholeFile(test::FixturePath("setup.stz"));
  const std::vector<test::NamedData> packs{
      {"KX6.itz", "interface"}, {"setup.stz", stz}, {"manifest.txt", "list"}, {"KX6", "last"}};
  const std::string good = PeImage() + test::RecordedPayload(packs);
  const std::string damaged = GetLangMsg(G_Lang_Attenzione) + " | " +
                              GetLangMsg(G_Lang_ArchivioDanneggiato) + "\r\n\r\n" +
                              GetLangMsg(G_Lang_RiscaricaTutto2);
  auto changedAt = [&good](size_t at) {
    std::string s = good;
    s[at] ^= 0x20;
    return s;
  };
  const size_t stzAt = good.find(stz);
  const struct {
    const char* title;
    std::string installer;
  } cases[] = {
      {"a plain pack's byte", changedAt(good.rfind("last"))},
      {"the gzip pack's middle, found by its expansion", changedAt(stzAt + stz.size() / 2)},
      {"the gzip header's time", changedAt(stzAt + 5)},
      {"a pack missing", PeImage() + test::RecordPack(packs) + Pack("KX6.itz\n", "interface")},
      {"a pack renamed", changedAt(good.find("manifest.txt\n" + std::string("list")))},
  };
  for (const auto& c : cases) {
    host_ = FakeHost();
    Run(c.installer);
    EXPECT_EQ(host_.stops, std::vector<std::string>{damaged}) << c.title;
    EXPECT_TRUE(host_.started.empty()) << c.title;
    EXPECT_EQ(test::ListTree(work_), "") << c.title;
    EXPECT_EQ(host_.terminations, 1) << c.title;
  }
  host_ = FakeHost();
  Run(good);
  EXPECT_TRUE(host_.stops.empty());
  EXPECT_EQ(host_.started.size(), 1u);
  const std::string tree = test::ListTree(work_);
  EXPECT_EQ(tree.find("kx-pack-record"), std::string::npos) << tree;
  EXPECT_NE(tree.find("KX6.itz\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("setup.exe\n"), std::string::npos) << tree;
}

TEST_F(DriverTest, AnExpansionWhoseTargetCannotBeMadeEndsTheRun) {
  ASSERT_TRUE(CreateDirectories(work_ + "\\data"));  // a directory where data.sgz expands
  Run(PeImage() + Pack("setup.exe\n", "MZ") +
      Pack("data.sgz\n", ReadWholeFile(test::FixturePath("data.sgz"))));
  ASSERT_EQ(host_.stops.size(), 1u);
  EXPECT_EQ(host_.stops[0].rfind(GetLangMsg(G_Lang_Errore) + " | ", 0), 0u) << host_.stops[0];
  EXPECT_NE(host_.stops[0].find("data"), std::string::npos) << host_.stops[0];
  EXPECT_TRUE(host_.started.empty());
}

TEST_F(DriverTest, APackNamedThroughItsOwnDirectoryIsNotCopiedOntoItself) {
  Run(PeImage() + Pack(".\\setup.exe\n", "MZ whole"));
  EXPECT_EQ(ReadWholeFile(work_ + "\\setup.exe"), "MZ whole");
  EXPECT_EQ(host_.started.size(), 1u);
}

TEST_F(DriverTest, WorkDirectoryThatCannotBeEnteredIsReported) {
  ASSERT_TRUE(RemoveEmptyDirectory(work_));
  Run(PeImage() + test::EndMarker());  // no packs: nothing needs the directory before
  EXPECT_EQ(host_.stops, std::vector<std::string>{GetLangMsg(G_Lang_Errore) + " | " +
                                                  GetLangMsg(G_Lang_ErroreCartella)});
  EXPECT_TRUE(host_.started.empty());
  EXPECT_EQ(host_.terminations, 1);
}

TEST(SetupParametersTest, QuotesEveryArgumentAfterTheWindowPosition) {
  struct Row {
    int left, top;
    std::vector<std::string> args;
    const char* expected;
  };
  const Row rows[] = {
      {708, 229, {}, "/p 708,229"},
      {-1200, 40, {}, "/p -1200,40"},
      {708, 229, {"--nodelete", "C:\\x y"}, "/p 708,229 \"--nodelete\" \"C:\\x y\""},
      {0, 0, {"--DEBUG", "a\"b", ""}, "/p 0,0 \"--DEBUG\" \"a\"b\" \"\""},
  };
  for (const Row& r : rows) EXPECT_EQ(SetupParameters(r.left, r.top, r.args), r.expected);
}

TEST(PackExtensionTest, TakesTheLastDotOfTheFileNamePartInLowerCase) {
  const std::pair<const char*, const char*> rows[] = {
      {"alpha.stz", ".stz"}, {"data.SGZ", ".sgz"}, {"KX6", ""},         {"a.b.Str", ".str"},
      {"dir.x\\name", ""},   {"c:name.TXT", ".txt"}, {".stz", ".stz"}, {"x.", "."}};
  for (const auto& [name, ext] : rows) EXPECT_EQ(PackExtension(name), ext) << name;
}

TEST(ClearWorkDirectoryTest, DeletesPlainFilesAndLeavesDirectories) {
  ScratchDir dir;
  test::WriteWholeFile(dir / "a.txt", "a");
  test::WriteWholeFile(dir / "b.bin", "b");
  ASSERT_TRUE(CreateDirectories(dir / "sub"));
  test::WriteWholeFile(dir / "sub\\c.txt", "c");
  ClearWorkDirectory(dir.path());
  EXPECT_EQ(test::ListTree(dir.path()), "sub\\\nsub\\c.txt\n");
}

}  // namespace
}  // namespace kx
