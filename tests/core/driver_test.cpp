/*
 * Runs TInstallDriver end to end over installer images built in memory, and checks what the fake
 * host records. Each image is a PE stub followed by named packs. Each DriverTest case builds its
 * image with PeImage and Pack and hands it to the fixture's Run. It then inspects the work
 * directory together with host_'s statuses, bar range, started programs, stop boxes, terminations
 * and busy changes. The cases cover expansion by pack extension, refused or colliding names,
 * damaged content, an integrity record, message rounds during scan and copy, re-entry and failing
 * host calls. The last tests call SetupParameters, PackExtension and ClearWorkDirectory directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/install_driver.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
#include "tests/core/fake_host.h"
#include "tests/support/installer_image.h"
#include "tests/support/tar_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::FakeHost;
using test::Pack;
using test::PeImage;
using test::ReadWholeFile;
using test::ScratchDir;
using test::TarEnd;
using test::TarEntry;
using test::TarEntrySpec;

// Adds nothing to test::DriverRun: root_, work_, host_ and Run come from it. Table-driven tests
// reset host_, and sometimes work_, for each row because one fixture object serves every row.
class DriverTest : public test::DriverRun {};

TEST_F(DriverTest, ShippedLayoutEndsWithTheSetupProgramStarted) {
  // The setup.stz fixture is the pack that yields setup.exe and version.txt. KX6 has no extension
  // and is placed as is.
  const std::string installer =
      PeImage() + Pack("KX6.itz\n", "interface") + Pack("KX6.ptz\n", "program") +
      Pack("setup.stz\n", ReadWholeFile(test::FixturePath("setup.stz"))) + Pack("manifest.txt\n", "list") +
      Pack("KX6.upz\n", "update") + Pack("KX6\n", "last");
  // The arguments are not acted on here; they reach setup.exe quoted, after the /p position, as
  // the started line shows.
  Run(installer, {"--nodelete", "C:\\x y"});

  // setup.stz is absent from the tree: the packed archive is replaced by what it expands to.
  EXPECT_EQ(test::ListTree(work_),
            "KX6\nKX6.itz\nKX6.ptz\nKX6.upz\nmanifest.txt\nsetup.exe\nversion.txt\n");
  EXPECT_EQ(ReadWholeFile(work_ + "\\setup.exe"), "MZ setup");
  EXPECT_EQ(ReadWholeFile(work_ + "\\KX6"), "last");
  // Exactly three statuses, in this order: the scan, the copy and the start of setup.exe.
  EXPECT_EQ(host_.statuses, (std::vector<std::string>{GetLangMsg(G_Lang_VerificaArchivio),
                                                      GetLangMsg(G_Lang_EstrazioneFile),
                                                      GetLangMsg(G_Lang_AvvioSetup)}));
  // The bar's maximum is derived from the whole installer's length, so scan, copy and start share
  // one bar.
  EXPECT_EQ(host_.progressMax, static_cast<int32_t>(installer.size()) - 7);
  // The fake host records each start as "program | parameters | directory", with the work
  // directory as the last part.
  EXPECT_EQ(host_.started, std::vector<std::string>{work_ + "\\setup.exe | /p 708,-40 \"--nodelete\" \"C:\\x y\" | " + work_});
  EXPECT_TRUE(host_.stops.empty());
  EXPECT_EQ(host_.terminations, 1);
  // The busy state is set once at the start and cleared once at the end.
  EXPECT_EQ(host_.busyChanges, (std::vector<bool>{true, false}));
}

// Extensions are matched regardless of letter case: .SGZ is treated as gzip and .Str as tar.
TEST_F(DriverTest, ExpandsGzipAndTarPacksByExtensionInAnyCase) {
  Run(PeImage() + Pack("data.SGZ\n", ReadWholeFile(test::FixturePath("data.sgz"))) +
      Pack("bundle.Str\n", TarEntry(TarEntrySpec("docs/a.txt", "A")) + TarEnd()) +
      Pack("setup.exe\n", "MZ"));
  // data.SGZ expands to "data", losing its extension. The tar entry docs/a.txt lands under a
  // backslash path, and neither pack file remains.
  EXPECT_EQ(test::ListTree(work_), "data\ndocs\\\ndocs\\a.txt\nsetup.exe\n");
  EXPECT_EQ(ReadWholeFile(work_ + "\\data"), "expanded");
  EXPECT_EQ(host_.started.size(), 1u);
  EXPECT_TRUE(host_.stops.empty());
}
TEST_F(DriverTest, MissingSourceIsReportedAndTheWorkDirectoryRemoved) {
  // A stray file put there first shows that a failure removes the whole work directory, not only
  // what the run wrote.
  test::WriteWholeFile(work_ + "\\left-over.txt", "x");
  // With debug set, the driver reads test\autoinstall.exe beside the program rather than the given
  // image. Nothing has created that file here.
  Run(PeImage() + Pack("setup.exe\n", "MZ"), {"--debug"}, /*debug=*/true);  // no test\autoinstall.exe
  // A stop text is "title | body". The body joins the damage messages with a blank line
  // ("\r\n\r\n").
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
  // The image handed over is not an installer, so a successful run proves the debug copy was read
  // in its place.
  Run("not an installer at all", {}, /*debug=*/true);
  EXPECT_EQ(ReadWholeFile(work_ + "\\setup.exe"), "MZ debug");
  EXPECT_TRUE(host_.stops.empty());
}

TEST_F(DriverTest, DamagedPayloadsAreReportedWithNothingExtracted) {
  // Every row below must end with this one shared report, whichever check refused the image.
  const std::string damaged = DamagedReport();
  const std::string cases[] = {
      PeImage() + Pack("setup.exe\n", "MZ") + "cut",                // no final end marker
      "MZ but nothing else",                                        // not an executable
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("..\\evil.dll\n", "x"),  // hostile name
      // Device names: Windows would open the device, not a file.
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("CON .txt\n", "x"),
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("com\xb9.log\n", "x"),
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("Lpt0\n", "x"),
      // Names derived from a pack's: a target that folds onto another file.
      PeImage() + Pack("setup.stz\n", "x") + Pack("setup.exe..sgz\n", "x"),
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("setup.exe.sgz\n", "x"),
      PeImage() + Pack("SETUP.EXE.sgz\n", "x"),  // setup.exe by letter case alone
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("KX6.itz\n", "x") + Pack("kx6.ITZ.sgz\n", "x"),
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("a.tar.sgz\n", "x") + Pack("A.stz\n", "x"),
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("nul.tar.stz\n", "x"),
      // Letter case beyond ASCII folds as NTFS folds it: "DÖC.txt" is
      // "döc.txt", and Cyrillic "ДА.txt" is "да.txt".
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("D\xc3\x96" "C.txt\n", "x") +
          Pack("d\xc3\xb6" "c.txt.sgz\n", "x"),
      PeImage() + Pack("setup.exe\n", "MZ") + Pack("\xd0\x94\xd0\x90.txt.sgz\n", "x") +
          Pack("\xd0\xb4\xd0\xb0.txt\n", "x"),
  };
  // The earlier rows' failures removed work_, so each row recreates it before running.
  for (const std::string& installer : cases) {
    host_ = FakeHost();
    ASSERT_TRUE(CreateDirectories(work_));
    Run(installer);
    // Each damaged image is refused before any pack is copied, hence exactly one box per row.
    EXPECT_EQ(host_.stops, std::vector<std::string>{damaged});
    // Nothing was copied, and a failed run leaves no empty work directory.
    EXPECT_FALSE(DirectoryExists(work_));
    EXPECT_TRUE(host_.started.empty());
    EXPECT_EQ(host_.terminations, 1);
  }
}

TEST_F(DriverTest, MissingSetupProgramIsReportedAndTheFilesStay) {
  // A payload without setup.exe counts as complete, not damaged. The warning names the missing
  // program, and the copied files stay.
  Run(PeImage() + Pack("readme.txt\n", "hello"));
  EXPECT_EQ(host_.stops, std::vector<std::string>{GetLangMsg(G_Lang_Attenzione) + " | " +
                                                  GetLangMsg(G_Lang_SetupNonTrovato)});
  EXPECT_EQ(test::ListTree(work_), "readme.txt\n");
  EXPECT_EQ(host_.terminations, 1);
}

TEST_F(DriverTest, APackThatCannotBeWrittenEndsTheRunBeforeSetupStarts) {
  // The directory makes creating blocked.txt fail after setup.exe has already been written.
  ASSERT_TRUE(CreateDirectories(work_ + "\\blocked.txt"));  // a directory where the file goes
  Run(PeImage() + Pack("setup.exe\n", "MZ") + Pack("blocked.txt\n", "data"));
  ASSERT_EQ(host_.stops.size(), 1u);
  // rfind at position 0 is a prefix test. The box begins with the error title and the folder
  // message, then the file layer's "Cannot create file" text.
  EXPECT_EQ(host_.stops[0].rfind(GetLangMsg(G_Lang_Errore) + " | " + GetLangMsg(G_Lang_ErroreCartella) +
                                     "\r\n\r\nCannot create file", 0),
            0u)
      << host_.stops[0];
  // The box also names the file that could not be written.
  EXPECT_NE(host_.stops[0].find("blocked.txt"), std::string::npos);
  EXPECT_TRUE(host_.started.empty());
  EXPECT_EQ(host_.terminations, 1);
}

TEST_F(DriverTest, DamagedPackContentIsReportedAsADamagedArchive) {
  const std::string gz = ReadWholeFile(test::FixturePath("data.sgz"));
  // 512 + 1024 keeps the tar header and 1024 of the 5000 data bytes, so the entry claims more data
  // than follows.
  std::string tarCut = TarEntry(TarEntrySpec("big.bin", std::string(5000, 'b')));
  tarCut.resize(512 + 1024);
  const std::string packs[] = {
      Pack("data.sgz\n", gz.substr(0, gz.size() - 6)),    // gzip cut short
      Pack("setup.stz\n", gz.substr(0, gz.size() / 2)),   // gzip around a tar, cut short
      Pack("bundle.str\n", tarCut),                      // tar entry data cut short
  };
  for (const std::string& pack : packs) {
    host_ = FakeHost();
    // This removes the previous row's plain files, so the tree checks below see only this row's
    // results.
    ClearWorkDirectory(work_);
    Run(PeImage() + Pack("setup.exe\n", "MZ") + pack);
    EXPECT_EQ(host_.stops, std::vector<std::string>{DamagedReport()});
    EXPECT_TRUE(host_.started.empty());
    EXPECT_EQ(host_.terminations, 1);
    // Nothing half-expanded beside the files already in place.
    const std::string tree = test::ListTree(work_);
    // "data" would be the expansion of data.sgz, and big.bin the tar entry. Neither may exist,
    // even in part.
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
  const std::string damaged = DamagedReport();
  // XOR with 0x20 changes one byte. For an ASCII letter it swaps the case, which is how "a pack
  // renamed" alters manifest.txt.
  auto changedAt = [&good](size_t at) {
    std::string s = good;
    s[at] ^= 0x20;
    return s;
  };
  // Finds the gzip pack inside the image by its content, so the offsets below point into that
  // pack.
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
    ASSERT_TRUE(CreateDirectories(work_));
    Run(c.installer);
    EXPECT_EQ(host_.stops, std::vector<std::string>{damaged}) << c.title;
    EXPECT_TRUE(host_.started.empty()) << c.title;
    // Emptied of what was copied or extracted, and then removed.
    EXPECT_FALSE(DirectoryExists(work_)) << c.title;
    EXPECT_EQ(host_.terminations, 1) << c.title;
  }
  // The intact image is run last, on a fresh host and work directory.
  host_ = FakeHost();
  ASSERT_TRUE(CreateDirectories(work_));
  Run(good);
  EXPECT_TRUE(host_.stops.empty());
  EXPECT_EQ(host_.started.size(), 1u);
  const std::string tree = test::ListTree(work_);
  // The record is used during the run and never left behind as a file.
  EXPECT_EQ(tree.find("kx-pack-record"), std::string::npos) << tree;
  EXPECT_NE(tree.find("KX6.itz\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("setup.exe\n"), std::string::npos) << tree;
}

TEST_F(DriverTest, AnExpansionWhoseTargetCannotBeMadeEndsTheRun) {
  // The directory stands where data.sgz would expand to "data", so creating the expansion target
  // fails.
  ASSERT_TRUE(CreateDirectories(work_ + "\\data"));  // a directory where data.sgz expands
  Run(PeImage() + Pack("setup.exe\n", "MZ") +
      Pack("data.sgz\n", ReadWholeFile(test::FixturePath("data.sgz"))));
  ASSERT_EQ(host_.stops.size(), 1u);
  // Only the title prefix and the name are checked; the system text after them varies.
  EXPECT_EQ(host_.stops[0].rfind(GetLangMsg(G_Lang_Errore) + " | ", 0), 0u) << host_.stops[0];
  EXPECT_NE(host_.stops[0].find("data"), std::string::npos) << host_.stops[0];
  EXPECT_TRUE(host_.started.empty());
}

TEST_F(DriverTest, APackNamedThroughItsOwnDirectoryIsNotCopiedOntoItself) {
  // ".\\setup.exe" names setup.exe in the work directory itself. The content check shows the
  // pack's whole data ended up there.
  Run(PeImage() + Pack(".\\setup.exe\n", "MZ whole"));
  EXPECT_EQ(ReadWholeFile(work_ + "\\setup.exe"), "MZ whole");
  EXPECT_EQ(host_.started.size(), 1u);
}

TEST_F(DriverTest, WorkDirectoryThatCannotBeEnteredIsReported) {
  // The work directory is removed before the run.
  ASSERT_TRUE(RemoveEmptyDirectory(work_));
  // With no packs, the first use of the directory is entering it to start setup.exe, and that step
  // fails.
  Run(PeImage() + test::EndMarker());  // no packs: nothing needs the directory before
  EXPECT_EQ(host_.stops, std::vector<std::string>{GetLangMsg(G_Lang_Errore) + " | " +
                                                  GetLangMsg(G_Lang_ErroreCartella)});
  EXPECT_TRUE(host_.started.empty());
  EXPECT_EQ(host_.terminations, 1);
}

TEST_F(DriverTest, MessagesAreProcessedAndTheBarMovesDuringScanAndCopy) {
  // Each look at the clock is a second later: no pacing by time holds a round back.
  host_.tick = 1000;
  const std::string big(20000, 'b');
  // Counts entries in the work tree at each hook round while the copy status is showing.
  std::vector<size_t> inPlaceAtRounds;  // while copying
  bool copying = false;
  Run(PeImage() + Pack("one.bin\n", big) + Pack("two.bin\n", big) + Pack("three.bin\n", big) +
          Pack("setup.exe\n", "MZ"),
      {}, false, [&](TInstallDriver&) {
        if (!host_.statuses.empty() && host_.statuses.back() == GetLangMsg(G_Lang_EstrazioneFile)) {
          copying = true;
          const std::string tree = test::ListTree(work_);
          // ListTree gives one line per entry, so the newline count is the number of packs in
          // place.
          inPlaceAtRounds.push_back(static_cast<size_t>(std::count(tree.begin(), tree.end(), '\n')));
        }
      });
  ASSERT_TRUE(copying);
  ASSERT_EQ(host_.started.size(), 1u);

  // The scan: rounds of messages, each after the bar moved further on.
  const std::string scanning = "status " + GetLangMsg(G_Lang_VerificaArchivio);
  const std::string copyingStatus = "status " + GetLangMsg(G_Lang_EstrazioneFile);
  // The scan runs from its status event up to the copy status. Bar positions are read only in that
  // stretch.
  const auto scanStart = std::find(host_.events.begin(), host_.events.end(), scanning);
  const auto scanEnd = std::find(scanStart, host_.events.end(), copyingStatus);
  ASSERT_NE(scanEnd, host_.events.end());
  std::vector<int32_t> shown;  // the bar's position at each round of messages
  int32_t bar = -1;
  for (auto e = scanStart; e != scanEnd; ++e) {
    if (e->rfind("bar ", 0) == 0) bar = std::stoi(e->substr(4));
    // Keeps the bar's value at each "messages" event, skipping rounds where the bar did not move.
    if (*e == "messages" && bar >= 0 && (shown.empty() || shown.back() != bar)) shown.push_back(bar);
  }
  // At least five distinct positions, each larger than the one before.
  ASSERT_GE(shown.size(), 5u) << "rounds of messages with the bar moved during the scan";
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
  // The scan is only the first stretch of one bar across the whole run.
  EXPECT_LT(shown.back(), host_.progressMax);

  // The copy: rounds of messages while only some of the packs are in place.
  const bool midway = std::any_of(inPlaceAtRounds.begin(), inPlaceAtRounds.end(),
                                  [](size_t n) { return n > 0 && n < 4; });
  EXPECT_TRUE(midway) << "no round of messages while the packs were being copied";
}

TEST_F(DriverTest, ANestedRunFromInsideItsOwnMessagesDoesNothing) {
  int nested = 0, depth = 0;
  Run(PeImage() + Pack("setup.stz\n", ReadWholeFile(test::FixturePath("setup.stz"))) +
          Pack("big.bin\n", std::string(20000, 'b')),
      {}, false, [&](TInstallDriver& driver) {
        // depth guards the hook itself, so a nested call that pumped messages cannot re-enter this
        // body.
        if (depth > 0) return;  // a broken guard must not recurse for ever
        ++depth;
        ++nested;
        // Calls goSetup while the first run is still going. Each call must return without starting
        // a second run.
        driver.goSetup();  // the window activated again while the run goes on
        --depth;
      });
  // More than three nested attempts, all ignored, as shown by the single set of statuses and the
  // single start.
  EXPECT_GT(nested, 3);
  EXPECT_EQ(host_.statuses, (std::vector<std::string>{GetLangMsg(G_Lang_VerificaArchivio),
                                                      GetLangMsg(G_Lang_EstrazioneFile),
                                                      GetLangMsg(G_Lang_AvvioSetup)}));
  EXPECT_EQ(host_.started.size(), 1u);
  EXPECT_TRUE(host_.stops.empty());
  EXPECT_EQ(host_.terminations, 1);
  // A single run: setup.stz expanded once into setup.exe and version.txt, and big.bin copied once.
  EXPECT_EQ(test::ListTree(work_), "big.bin\nsetup.exe\nversion.txt\n");
}

TEST_F(DriverTest, ARefusedTarEntryEndsTheRunAsADamagedArchive) {
  // The names climb out of the directory, name devices, fold onto setup.exe through a trailing
  // dot, or carry a drive.
  const std::string names[] = {"../evil.txt", "docs/../../evil.txt", "CON .txt", "sub/aux.log",
                               "COM\xb3", "setup.exe.", "C:/../evil.txt"};
  int run = 0;
  for (const std::string& name : names) {
    host_ = FakeHost();
    // Each name gets its own work directory under root_. The ListTree of root_ below then shows
    // that "evil" landed nowhere, not even outside work_.
    work_ = root_ / ("KX" + std::to_string(++run) + ".tmp");
    ASSERT_TRUE(CreateDirectories(work_));
    Run(PeImage() + Pack("bundle.str\n", TarEntry(TarEntrySpec("first.txt", "1")) +
                                             TarEntry(TarEntrySpec(name, "evil")) +
                                             TarEntry(TarEntrySpec("setup.exe", "MZ")) + TarEnd()));
    EXPECT_EQ(host_.stops, std::vector<std::string>{DamagedReport()}) << name;
    EXPECT_TRUE(host_.started.empty()) << name;
    EXPECT_EQ(host_.terminations, 1) << name;
    EXPECT_EQ(test::ListTree(root_.path()).find("evil"), std::string::npos) << name;
    // setup.exe, the entry after the refused one, is never written, so the refusal stops the tar
    // at that entry.
    EXPECT_FALSE(FileExists(work_ + "\\setup.exe")) << name;
  }
}

TEST_F(DriverTest, EveryWayOutEndsTheRunEvenWhenNoBoxCanBeShown) {
  struct Row {
    const char* what;
    std::string installer;
    bool debug;
  };
  ASSERT_TRUE(CreateDirectories(root_ / "test"));
  const Row rows[] = {
      {"damaged payload", PeImage() + Pack("setup.exe\n", "MZ") + "cut", false},
      {"missing source", PeImage() + Pack("setup.exe\n", "MZ"), true},
      {"missing setup", PeImage() + Pack("readme.txt\n", "hello"), false},
      {"damaged pack", PeImage() + Pack("setup.exe\n", "MZ") + Pack("data.sgz\n", "\x1f\x8b\x08\0cut"), false},
      {"pack in the way", PeImage() + Pack("setup.exe\n", "MZ") + Pack("blocked\n", "x"), false},
  };
  int run = 0;
  for (const Row& r : rows) {
    host_ = FakeHost();
    // boxesFail makes every box call fail, so each exit path must end the run without relying on
    // the box.
    host_.boxesFail = true;
    work_ = root_ / ("KX" + std::to_string(++run) + ".tmp");
    // "blocked" is created in every row, but only the "pack in the way" row has a pack of that
    // name.
    ASSERT_TRUE(CreateDirectories(work_ + "\\blocked"));
    EXPECT_NO_THROW(Run(r.installer, {}, r.debug)) << r.what;
    // The failed box still counts once in stops: tried once and never retried.
    EXPECT_EQ(host_.stops.size(), 1u) << r.what << ": the box was tried once";
    EXPECT_EQ(host_.terminations, 1) << r.what;
  }
  host_ = FakeHost();
  // startFails makes starting setup.exe raise. The run must still terminate exactly once.
  host_.startFails = true;
  work_ = root_ / "KX0.tmp";
  ASSERT_TRUE(CreateDirectories(work_));
  EXPECT_NO_THROW(Run(PeImage() + Pack("setup.exe\n", "MZ")));
  EXPECT_EQ(host_.terminations, 1) << "a start that raised";
}

// Every argument is wrapped in quotes as it stands. Inner quotes are left as they are, and an
// empty argument becomes "".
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

// The extension is taken after the last dot, but only in the part after a backslash or colon.
// "dir.x\\name" gives "" because its dot lies in the directory. A leading dot gives the whole
// name, and a trailing dot gives ".".
TEST(PackExtensionTest, TakesTheLastDotOfTheFileNamePartInLowerCase) {
  const std::pair<const char*, const char*> rows[] = {
      {"alpha.stz", ".stz"}, {"data.SGZ", ".sgz"}, {"KX6", ""},         {"a.b.Str", ".str"},
      {"dir.x\\name", ""},   {"c:name.TXT", ".txt"}, {".stz", ".stz"}, {"x.", "."}};
  for (const auto& [name, ext] : rows) EXPECT_EQ(PackExtension(name), ext) << name;
}

// Only plain files at the top level go. "sub" and the file inside it remain.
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
