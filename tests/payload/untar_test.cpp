#include <gtest/gtest.h>

#include "archive/untar.h"
#include "core/pack_targets.h"
#include "platform/file_io.h"
#include "platform/remove_tree.h"
#include "tests/support/tar_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ListTree;
using test::ReadWholeFile;
using test::ScratchDir;
using test::TarEnd;
using test::TarEntry;
using test::TarEntrySpec;

// The archive sits in <scratch>\work; nothing may appear beside "work".
class UntarFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateDirectories(work())); }
  std::string work() const { return root_ / "work"; }
  void Untar(const std::string& bytes) {
    test::WriteWholeFile(work() + "\\a.tar", bytes);
    UntarFile(work() + "\\a.tar");
    RemoveFile(work() + "\\a.tar");
  }
  std::string OutsideWork() const {
    std::string tree = ListTree(root_.path());
    std::string outside;
    size_t at = 0;
    while (at < tree.size()) {
      const size_t eol = tree.find('\n', at);
      const std::string line = tree.substr(at, eol - at);
      if (line.rfind("work\\", 0) != 0) outside += line + "\n";
      at = eol + 1;
    }
    return outside;
  }
  ScratchDir root_;
};

TEST_F(UntarFixture, ExtractsArchivesOfTheRealTools) {
  for (const char* fixture : {"gnu_v7.tar", "gnu_ustar.tar"}) {
    ScratchDir dir;
    const std::string archive = dir / "a.tar";
    test::WriteWholeFile(archive, ReadWholeFile(test::FixturePath(fixture)));
    UntarFile(archive);
    RemoveFile(archive);
    EXPECT_EQ(ListTree(dir.path()),
              "docs\\\ndocs\\a.txt\nempty.txt\nsub\\\nsub\\deep\\\nsub\\deep\\file.bin\nversion.txt\n")
        << fixture;
    const std::string tree = test::FixturePath("tree");
    for (const char* f : {"docs\\a.txt", "empty.txt", "sub\\deep\\file.bin", "version.txt"})
      EXPECT_EQ(ReadWholeFile(dir / f), ReadWholeFile(tree + "\\" + f)) << fixture << " " << f;
  }
}

TEST_F(UntarFixture, CreatesMissingParentsOfFilesWithoutDirectoryEntries) {
  test::WriteWholeFile(work() + "\\a.tar", ReadWholeFile(test::FixturePath("files_only.tar")));
  UntarFile(work() + "\\a.tar");
  RemoveFile(work() + "\\a.tar");
  EXPECT_EQ(ListTree(work()), "docs\\\ndocs\\a.txt\nsub\\\nsub\\deep\\\nsub\\deep\\file.bin\n");
}

TEST_F(UntarFixture, FollowsTheDirectoryRules) {
  Untar(
      TarEntry(TarEntrySpec(".\\", "", '5')) + TarEntry(TarEntrySpec("docs/", "", '5')) + TarEntry(TarEntrySpec("docs/a.txt", "A")) +
      TarEntry(TarEntrySpec("dev:ice.txt", "colon dropped")) + TarEntry(TarEntrySpec("x/y/", "", '5')) +
      TarEntry(TarEntrySpec("replace.txt", "first")) + TarEntry(TarEntrySpec("replace.txt", "second")) + TarEnd());
  EXPECT_EQ(ListTree(work()),
            "device.txt\ndocs\\\ndocs\\a.txt\nreplace.txt\nx\\\nx\\y\\\n");
  EXPECT_EQ(ReadWholeFile(work() + "\\device.txt"), "colon dropped");
  EXPECT_EQ(ReadWholeFile(work() + "\\replace.txt"), "second");
}

TEST_F(UntarFixture, KeepsAHundredCharacterName) {
  const std::string name(100, 'n');
  Untar(TarEntry(TarEntrySpec(name, "full")) + TarEnd());
  EXPECT_EQ(ReadWholeFile(work() + "\\" + name), "full");
}

TEST_F(UntarFixture, RaisesWhenEntryDataRunsPastTheEnd) {
  std::string archive = TarEntry(TarEntrySpec("cut.bin", std::string(5000, 'c')));
  archive.resize(512 + 4096);
  EXPECT_THROW(Untar(archive), DamagedData);
  EXPECT_EQ(ListTree(work()), "a.tar\n") << "a cut entry left a short file";
}

// A name that is not UTF-8 is read in Windows-1252 (the ANSI code page of
// these machines) and named so in the report.
std::string ShownName(const std::string& stored) {
  if (stored == "COM\xb9") return "COM\xc2\xb9";
  if (stored == "lpt\xb2.dat") return "lpt\xc2\xb2.dat";
  return stored;
}

class HostileEntryTest : public UntarFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostileEntryTest, EndsTheWalkAsDamagedNamingTheEntryAndNothingLeavesTheDirectory) {
  const std::string name = GetParam();
  const std::string archive = TarEntry(TarEntrySpec("first.txt", "good")) +
                              TarEntry(TarEntrySpec(name, "evil")) +
                              TarEntry(TarEntrySpec("setup.exe", "MZ")) + TarEnd();
  try {
    Untar(archive);
    ADD_FAILURE() << name << ": no error raised";
  } catch (const DamagedData& e) {
    EXPECT_NE(std::string(e.what()).find("which is refused: "), std::string::npos) << e.what();
    if (static_cast<unsigned char>(name[1]) >= 0x20) {
      EXPECT_NE(std::string(e.what()).find("\"" + ShownName(name) + "\""), std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(OutsideWork(), "") << name;
  // The entries before it are out; the walk stops there, setup.exe never comes.
  EXPECT_EQ(ListTree(work()), "a.tar\nfirst.txt\n") << name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileEntryTest,
    ::testing::Values("../x", "..\\x", "a/../../x", ".:./x", ":../x", "C:../x",
                      "/abs", "\\\\server\\share\\x", "\\\\?\\C:\\x", "setup.exe.", "setup.exe ",
                      "CON", "NUL", "COM1", "aux.txt", "a\x01" "b", "sub/../../x", "CON .txt",
                      "sub/aux  .log", "COM\xb9", "lpt\xb2.dat", "Com0", "LPT0 .x", "docs./a.txt",
                      "CON:.txt", "nul/", "COM\xc2\xb3", "sub/Lpt\xc2\xb9.txt"));

// Entry names are UTF-8 when they are well-formed UTF-8, else Windows-1252
// (the ANSI code page of these machines), and land under their real names.
TEST_F(UntarFixture, ReadsNamesAsUtf8OrInTheAnsiCodePage) {
  struct Row {
    const char* stored;
    const char* delivered;  // UTF-8
  };
  const Row rows[] = {
      {"perch\xc3\xa9.txt", "perch\xc3\xa9.txt"},
      {"na\xefve \x96 \x93quoted\x94.txt", "na\xc3\xafve \xe2\x80\x93 \xe2\x80\x9cquoted\xe2\x80\x9d.txt"},
      {"\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac.txt",
       "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac.txt"},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e/\xe8\xaa\xac\xe6\x98\x8e.txt",
       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\\\xe8\xaa\xac\xe6\x98\x8e.txt"},
      // An overlong ".." is no ".." at all: its bytes are Windows-1252 letters.
      {"\xc0\xae\xc0\xae/x", "\xc3\x80\xc2\xae\xc3\x80\xc2\xae\\x"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.delivered);
    Untar(TarEntry(TarEntrySpec(r.stored, "content")) + TarEnd());
    EXPECT_EQ(ReadWholeFile(work() + "\\" + r.delivered), "content");
    EXPECT_EQ(OutsideWork(), "");
  }
}

// Other tools' archives: names past 100 bytes, deep paths, hard links.
TEST_F(UntarFixture, DeliversLongNamesAndHardLinksAsCopies) {
  const std::string longName = "node_modules/" + std::string(120, 'n') + "/lib/index.js";
  std::string deep;
  for (int i = 0; i < 14; ++i) deep += "level" + std::to_string(i) + "/";  // 102 bytes
  Untar(test::GnuLongEntry(longName) + TarEntry(TarEntrySpec(longName.substr(0, 100), "long")) +
        test::PaxEntry(test::PaxRecord("path", deep + "f.txt")) + TarEntry(TarEntrySpec("f", "deep")) +
        TarEntry(TarEntrySpec("tool/cli.js", "#!cli")) +
        TarEntry(TarEntrySpec("node_modules/.bin/cli", "", '1').Link("./tool/cli.js")) +
        TarEntry(TarEntrySpec("copy.js", "", '1').Link("Tool/CLI.js")) +
        TarEntry(TarEntrySpec("again.js", "", '1').Link("node_modules/.bin/cli")) +
        TarEntry(TarEntrySpec("dir", "", '5')) + TarEntry(TarEntrySpec("dir/in.txt", "in")) +
        TarEnd());
  std::string longPath = longName;
  for (char& c : longPath) c = c == '/' ? '\\' : c;
  std::string deepPath = deep + "f.txt";
  for (char& c : deepPath) c = c == '/' ? '\\' : c;
  EXPECT_EQ(ReadWholeFile(work() + "\\" + longPath), "long");
  EXPECT_EQ(ReadWholeFile(work() + "\\" + deepPath), "deep");
  for (const char* copy : {"node_modules\\.bin\\cli", "copy.js", "again.js"})
    EXPECT_EQ(ReadWholeFile(work() + "\\" + copy), "#!cli") << copy;
  EXPECT_EQ(ReadWholeFile(work() + "\\dir\\in.txt"), "in");
  EXPECT_EQ(OutsideWork(), "");
}

// Files are finished on threads of their own while later entries are read:
// a name written again, in any case, holds its last bytes, and a link copies
// the bytes of the file just before it, small or past one write buffer.
TEST_F(UntarFixture, ANameWrittenAgainOrLinkedSeesTheFileBeforeIt) {
  const auto bytes = [](int i) {
    return std::string(i % 3 == 0 ? 70000 : 10 + i, static_cast<char>('a' + i % 26)) + std::to_string(i);
  };
  std::string tar;
  for (int i = 0; i < 40; ++i) tar += TarEntry(TarEntrySpec(i % 2 ? "Same.txt" : "same.TXT", bytes(i)));
  for (int i = 0; i < 40; ++i) {
    const std::string file = "f" + std::to_string(i);
    tar += TarEntry(TarEntrySpec(file, bytes(i))) +
           TarEntry(TarEntrySpec("l" + std::to_string(i), "", '1').Link(file));
  }
  Untar(tar + TarEnd());
  EXPECT_EQ(ReadWholeFile(work() + "\\Same.txt"), bytes(39));  // one file on Windows, two here
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(ReadWholeFile(work() + "\\l" + std::to_string(i)), bytes(i)) << "link " << i;
    EXPECT_EQ(ReadWholeFile(work() + "\\f" + std::to_string(i)), bytes(i)) << "file " << i;
  }
}

// What would become a wrong file ends the walk as damaged, naming the entry.
TEST_F(UntarFixture, RefusesLinksDevicesAndFifosNamingTheEntry) {
  struct Row {
    std::string entry;
    const char* words;
  };
  const Row rows[] = {
      {TarEntry(TarEntrySpec("sym", "", '2').Link("first.txt")), "symbolic link"},
      {TarEntry(TarEntrySpec("sym", "", '2').Link("/etc/passwd")), "symbolic link"},
      {TarEntry(TarEntrySpec("sym", "", '3')), "device"},
      {TarEntry(TarEntrySpec("sym", "", '4')), "device"},
      {TarEntry(TarEntrySpec("sym", "", '6')), "FIFO"},
      {TarEntry(TarEntrySpec("sym", "", '1').Link("later.txt")), "no file an earlier entry"},
      {TarEntry(TarEntrySpec("sym", "", '1').Link("a.tar")), "no file an earlier entry"},
      {TarEntry(TarEntrySpec("sym", "", '1').Link("../first.txt")), "\"..\""},
      {TarEntry(TarEntrySpec("sym", "", '1').Link("/etc/passwd")), "absolute"},
      {TarEntry(TarEntrySpec("sym", "", '1').Link("sub")), "no file an earlier entry"},
      {TarEntry(TarEntrySpec("sym/", "", '1').Link("first.txt")), "named as a folder"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.words);
    try {
      Untar(TarEntry(TarEntrySpec("first.txt", "good")) + TarEntry(TarEntrySpec("sub/", "", '5')) +
            r.entry + TarEntry(TarEntrySpec("later.txt", "l")) + TarEnd());
      ADD_FAILURE() << "no error raised";
    } catch (const DamagedData& e) {
      EXPECT_NE(std::string(e.what()).find("holds the entry \"sym"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(r.words), std::string::npos) << e.what();
    }
    EXPECT_EQ(ListTree(work()), "a.tar\nfirst.txt\nsub\\\n");
    EXPECT_EQ(OutsideWork(), "");
    ASSERT_TRUE(RemoveTreeContents(work()));
  }
}

// An entry named as the archive itself would be written over the archive
// while it is read: on Windows a wait on the archive's own lock, elsewhere a
// walk through bytes it keeps rewriting. It is refused before any byte of it.
TEST_F(UntarFixture, RefusesAnEntryThatWouldWriteOverTheArchive) {
  for (const char* name : {"a.tar", "A.TAR", "./a.tar"}) {
    SCOPED_TRACE(name);
    const std::string bytes = TarEntry(TarEntrySpec("first.txt", "good")) +
                              TarEntry(TarEntrySpec(name, std::string(600, 'x'))) + TarEnd();
    test::WriteWholeFile(work() + "\\a.tar", bytes);
    try {
      UntarFile(work() + "\\a.tar");
      ADD_FAILURE() << "no error raised";
    } catch (const DamagedData& e) {
      EXPECT_NE(std::string(e.what()).find("write over the archive"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadWholeFile(work() + "\\a.tar"), bytes);
    EXPECT_EQ(ListTree(work()), "a.tar\nfirst.txt\n");
    ASSERT_TRUE(RemoveTreeContents(work()));
  }
}

// Tars that other tools or an attacker write, each as the installer, `build`,
// `verify` and `extract --expand` read it: extracted as "a.tar" (or as
// `archive`) in the work directory, before the packs `later` are expanded,
// with `before` already there. An entry is extracted, or the walk ends as
// damaged data (`damaged`) or as an error of the machine (`error`), naming
// the entry; nothing is dropped in silence.
TEST_F(UntarFixture, HandMadeTarsEndAsTheyMust) {
  const std::string file = TarEntry(TarEntrySpec("a", "file a"));
  const std::string after = TarEntry(TarEntrySpec("after.txt", "after"));
  const std::string end = TarEnd();
  const std::string labelled = "\xc3\x84.str";  // Ä.str
  enum Ending { kExtracted, kDamaged, kError };
  const struct {
    const char* title;
    std::string archive;
    std::vector<std::string> later;  // packs after this one, in table order
    Ending ending;
    const char* words;  // in the report; or the tree left when extracted
    std::string name = "a.tar";
    const char* before = nullptr;  // a file of another pack already there
  } rows[] = {
      // An entry on a pack still to be expanded, or on its expansion.
      {"on a later tar pack", TarEntry(TarEntrySpec("b.str", "evil")) + end, {"b.str"}, kDamaged,
       "would replace the pack \"b.str\" before its turn"},
      {"on a later pack, case folded", TarEntry(TarEntrySpec("./B.STR", "evil")) + end, {"x.txt", "b.str"},
       kDamaged, "the pack \"b.str\""},
      {"on a later pack's expansion", TarEntry(TarEntrySpec("data.tar", "evil")) + end, {"data.szt"},
       kDamaged, "what the pack \"data.szt\" expands into"},
      {"on a later single file's expansion", TarEntry(TarEntrySpec("Manual", "evil")) + end,
       {"manual.sgz"}, kDamaged, "what the pack \"manual.sgz\" expands into"},
      {"a folder where a later pack goes", TarEntry(TarEntrySpec("b.str/x", "evil")) + end, {"b.str"},
       kDamaged, "the pack \"b.str\""},
      {"on a later pack that stays", TarEntry(TarEntrySpec("readme.txt", "mine")) + after + end,
       {"readme.txt"}, kExtracted, "after.txt\nreadme.txt\n"},
      {"on an earlier pack's name", TarEntry(TarEntrySpec("b.str", "fine")) + end, {}, kExtracted, "b.str\n"},
      // The tar against itself, and against what stands there.
      {"a file, then a file below it", file + TarEntry(TarEntrySpec("a/b", "lost")) + after + end, {},
       kDamaged, "its folder \"a\" is a file an earlier entry delivered"},
      {"a file, then a folder of its name",
       TarEntry(TarEntrySpec("d", "file d")) + TarEntry(TarEntrySpec("d/", "", '5')) + after + end, {},
       kDamaged, "names as a folder the file \"d\""},
      {"a folder, then a file of its name",
       TarEntry(TarEntrySpec("d/", "", '5')) + TarEntry(TarEntrySpec("D", "file")) + after + end, {},
       kDamaged, "names as a file a folder"},
      {"a file below a file of another pack", TarEntry(TarEntrySpec("x/y", "lost")) + after + end, {},
       kError, "the entry \"x/y\"", "a.tar", "x"},
      {"a folder where another pack's file is", TarEntry(TarEntrySpec("x/", "", '5')) + after + end, {},
       kError, "the entry \"x/\"", "a.tar", "x"},
      // Letters of every script fold as NTFS folds them.
      {"an entry named as its archive in another case",
       TarEntry(TarEntrySpec("\xc3\xa4.str", "evil")) + end, {}, kDamaged,
       "write over the archive it is read from", labelled},
      {"on a later pack in another case", TarEntry(TarEntrySpec("\xc3\xa4.str", "evil")) + end,
       {labelled}, kDamaged, "before its turn"},
      {"a link to a file in another case",
       TarEntry(TarEntrySpec("\xc3\x84.txt", "umlaut")) +
           TarEntry(TarEntrySpec("copy.txt", "", '1').Link("\xc3\xa4.TXT")) + end,
       {}, kExtracted, "copy.txt\n\xc3\x84.txt\n"},
      // Sizes past what a block can round, extended headers cut short.
      {"a base-256 size of 2^63 - 1",
       TarEntry(TarEntrySpec("huge", "x").Size(test::Base256Size(0x7FFFFFFFFFFFFFFFull))) + after + end, {},
       kDamaged, "has a size no archive can hold"},
      {"a base-256 size just past the last block",
       TarEntry(TarEntrySpec("huge", "x").Size(test::Base256Size(0x7FFFFFFFFFFFFE01ull))) + after + end,
       {}, kDamaged, "has a size no archive can hold"},
      {"a global header cut short",
       file + TarEntry(TarEntrySpec("g", test::PaxRecord("comment", std::string(900, 'c')), 'g'))
                  .substr(0, 1024),
       {}, kDamaged, "ends inside an extended header"},
      {"a global header running past the end",
       file + TarEntry(TarEntrySpec("g", "", 'g').Size("00000100000")) + end, {}, kDamaged,
       "ends inside an extended header"},
      {"a pax header cut short", file + test::PaxEntry(test::PaxRecord("path", std::string(700, 'p'))).substr(0, 1000),
       {}, kDamaged, "ends inside an extended header"},
      {"a long name cut short", file + test::GnuLongEntry(std::string(700, 'n')).substr(0, 1000), {},
       kDamaged, "ends inside an extended header"},
      {"a long link cut short", file + test::GnuLongEntry(std::string(700, 'k'), 'K').substr(0, 1000),
       {}, kDamaged, "ends inside an extended header"},
      // A volume label is no file.
      {"a GNU volume label", TarEntry(TarEntrySpec("Backup 2024", "", 'V')) + after + end, {}, kExtracted,
       "after.txt\n"},
      {"a volume label alone", TarEntry(TarEntrySpec("label", "", 'V')) + end, {}, kExtracted, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.title);
    ASSERT_TRUE(RemoveTreeContents(work()));
    if (r.before) test::WriteWholeFile(work() + "\\" + r.before, "another pack's");
    std::vector<TExtraPack> table{{r.name}};
    for (const std::string& name : r.later) table.push_back({name});
    const std::string archive = work() + "\\" + r.name;
    test::WriteWholeFile(archive, r.archive);
    std::string report;
    Ending ending = kExtracted;
    try {
      UntarFile(archive, nullptr, LaterPackRules(table, 0));
    } catch (const DamagedData& e) {
      ending = kDamaged, report = e.what();
    } catch (const Error& e) {
      ending = kError, report = e.what();
    }
    EXPECT_EQ(ending, r.ending) << report;
    EXPECT_EQ(OutsideWork(), "");
    if (ending != kExtracted) {
      EXPECT_NE(report.find(r.words), std::string::npos) << report;
      EXPECT_EQ(ListTree(work()).find("after.txt"), std::string::npos) << "the walk went on";
      continue;
    }
    RemoveFile(archive);
    if (r.before) RemoveFile(work() + "\\" + r.before);
    EXPECT_EQ(ListTree(work()), r.words);
  }
}

// A hard link to the file itself, named in another letter case: on Windows
// one file, which a copy onto itself would empty (or wait on as held).
TEST_F(UntarFixture, AHardLinkToItselfInAnotherCaseKeepsTheFilesBytes) {
  const struct {
    const char* entry;
    const char* target;
    const char* tree;
  } rows[] = {
      {"A.TXT", "./a.txt", "a.txt\n"},
      {"./a.txt", "A.TXT", "a.txt\n"},
      {"B.TXT", "./A.txt", "B.TXT\na.txt\n"},  // a copy under another name
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.entry);
    ASSERT_TRUE(RemoveTreeContents(work()));
    try {
      Untar(TarEntry(TarEntrySpec("a.txt", "the bytes")) +
            TarEntry(TarEntrySpec(r.entry, "", '1').Link(r.target)) + TarEnd());
    } catch (const Error& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(ReadWholeFile(work() + "\\a.txt"), "the bytes");
    EXPECT_EQ(ListTree(work()), r.tree);
  }
}

TEST_F(UntarFixture, DriveLettersLoseTheirColonAndStayInside) {
  Untar(TarEntry(TarEntrySpec("C:\\x", "confined")) + TarEnd());
  EXPECT_EQ(OutsideWork(), "");
  EXPECT_EQ(ReadWholeFile(work() + "\\C\\x"), "confined");
}

}  // namespace
}  // namespace kx
