// Installers built by kxbuild, read back the way the stub reads them: list,
// extract, verify, signed and damaged.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "core/pack_format.h"
#include "core/pack_table.h"
#include "platform/file_io.h"
#include "tests/support/installer_image.h"
#include "tests/support/tar_image.h"
#include "tests/support/test_support.h"
#include "tests/tools/tools_test_support.h"
#include "tools/pe_image.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Gives a fixture's path in native form, so it can serve both as a build input and as the file an
// expanded pack must match.
std::string Fixture(const std::string& name) { return NativePath(FixturePath(name)); }

// Each test owns a fresh ScratchDir, and every input, output and extraction lives under it.
class InstallerTest : public ::testing::Test {
 protected:
  // Joins with "/" whatever the platform; `rel` may itself hold "/" to reach nested paths such as
  // "raw/setup.stz".
  std::string Path(const std::string& rel) const { return dir_.path() + "/" + rel; }

  // Every kind of pack in one installer: a folder, plain files, a ".sgz" made
  // by gzip, a ".str" made by GNU tar, a pack whose data holds and ends with
  // the end marker, and a last pack without extension.
  std::vector<std::string> Items() const {
    // Items writes its inputs each time it is called, and the order of the returned list matters:
    // the list test pairs `items[i]` with the i-th listed pack.
    WriteSetupTree(Path("setup"));
    // Written with CRLF line ends; its bytes must come back unchanged, both as a listed pack and
    // after extraction.
    WriteWholeFile(Path("manifest.txt"), "setup.stz\r\nKX6\r\n");
    // The end marker appears inside and at the very end of the data, so a reader that stops at the
    // first marker it meets would cut this pack short.
    WriteWholeFile(Path("marked.bin"), "head" + Markers().end + "middle" + Markers().end);
    // Last pack, named without extension, so nothing is expanded from it; the CutInsideFirstPack
    // row later cuts 5000 bytes past the stub.
    WriteWholeFile(Path("KX6"), NoiseBytes(5000, 3));
    // A plain path names its pack after the file's own name; "name=path" gives the pack another
    // name, and that name's extension decides how it is expanded.
    return {Path("setup"),
            Path("manifest.txt"),
            "marked.upz=" + Path("marked.bin"),
            "counting.sgz=" + Fixture("counting.txt.gz"),
            "files.str=" + Fixture("files_only.tar"),
            Path("KX6")};
  }

  // What the installer leaves in its work directory for these items.
  std::string ExpectedTree() const {
    // Needs Items to have run first, as it copies files Items wrote; call it at most once per
    // test, since copy_file with default options fails when the target already exists.
    const std::string exp = Path("expected");
    // The folder's pack expands to the folder's contents at the top of the work directory, not
    // under a "setup" subfolder.
    WriteSetupTree(exp);
    fs::copy_file(Path("manifest.txt"), exp + "/manifest.txt");
    fs::copy_file(Path("marked.bin"), exp + "/marked.upz");
    fs::copy_file(Path("KX6"), exp + "/KX6");
    // The ".sgz" pack expands to its name without the extension, so "counting.sgz" becomes
    // "counting", holding the decompressed text.
    fs::copy_file(Fixture("counting.txt"), exp + "/counting");
    fs::create_directories(exp + "/docs");
    fs::create_directories(exp + "/sub/deep");
    // The ".str" tar is unpacked in place: its entries land under docs/ and sub/deep/ and the tar
    // itself is not kept, while "marked.upz" stays as it was built.
    fs::copy_file(Fixture("tree/docs/a.txt"), exp + "/docs/a.txt");
    fs::copy_file(Fixture("tree/sub/deep/file.bin"), exp + "/sub/deep/file.bin");
    return exp;
  }

  // Items are appended after "-o output", so an option placed among the items (such as
  // "--without-setup" or "--no-record") reaches kxbuild as well.
  std::string Build(const std::string& output, const std::vector<std::string>& items) const {
    std::vector<std::string> args{"build", "--codec", "gzip", "--stub", ToolFixture("stub.exe"),
                                  "-o", output};
    args.insert(args.end(), items.begin(), items.end());
    const ProgramRun run = RunKxbuild(args);
    // EXPECT rather than ASSERT: the path is returned even when the build failed, and later reads
    // of it then fail on their own.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return output;
  }

  // Signs with osslsigncode using the fixture certificate and key; the signed copy sits beside the
  // input with ".signed.exe" appended.
  std::string Sign(const std::string& input) const {
    const std::string output = input + ".signed.exe";
    const ProgramRun run =
        RunProgram({"osslsigncode", "sign", "-certs", ToolFixture("cert.pem"), "-key",
                    ToolFixture("key.pem"), "-in", input, "-out", output});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return output;
  }

  void ExpectExtractsExpected(const std::string& installer) const {
    // The output folder is named after the installer's file name, so extracting a signed and an
    // unsigned installer in one test cannot collide.
    const std::string out = Path("out-" + fs::path(installer).filename().string());
    const ProgramRun run = RunKxbuild({"extract", installer, out, "--expand"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Compares against the whole expected tree, so a missing, extra or changed file fails the
    // test.
    ExpectSameTree(ExpectedTree(), out);
  }

  ScratchDir dir_;
};

// One row of "kxbuild list": 1-based index, byte offset of the pack's data in the installer, its
// length, and its name.
struct ListedPack {
  int index;
  int64_t offset;
  int64_t size;
  std::string name;
};

// The first two lines are skipped, then rows are read until one fails to parse; a name holding
// whitespace would split the row and stop the parse early.
std::vector<ListedPack> ParseList(const std::string& output) {
  std::istringstream lines(output);
  std::string line;
  std::getline(lines, line);  // installer summary
  std::getline(lines, line);  // column titles
  std::vector<ListedPack> packs;
  ListedPack p;
  while (lines >> p.index >> p.offset >> p.size >> p.name) packs.push_back(p);
  return packs;
}

// Checks offsets against the file itself: each listed (offset, size) slice must equal the source
// the pack came from.
TEST_F(InstallerTest, ListShowsEachPackWhereItsBytesStand) {
  const std::vector<std::string> items = Items();
  const std::string installer = Build(Path("kx.exe"), items);
  const ProgramRun run = RunKxbuild({"list", installer});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("signature: none"), std::string::npos) << run.output;

  // ParseList stops at the first line that does not parse as a row, so its count shows that
  // exactly six rows came before any trailing text.
  const std::vector<ListedPack> packs = ParseList(run.output);
  const char* const names[] = {"setup.stz",    "manifest.txt", "marked.upz",
                               "counting.sgz", "files.str",    "KX6"};
  ASSERT_EQ(packs.size(), 6u) << run.output;
  const std::string bytes = ReadWholeFile(installer);
  for (size_t i = 0; i < packs.size(); ++i) {
    EXPECT_EQ(packs[i].index, static_cast<int>(i + 1));
    EXPECT_EQ(packs[i].name, names[i]);
    // The folder's pack is a gzip tar the builder made, so there is no source file to compare it
    // with byte for byte.
    if (i == 0) continue;  // the folder's pack is compared after expansion
    // For "counting.sgz=/x/y.gz" this takes the text after "=". For a plain path such as the
    // manifest, find gives npos, npos + 1 wraps to 0, and the whole path is used.
    const std::string source = items[i].substr(items[i].find('=') + 1);
    EXPECT_EQ(bytes.substr(packs[i].offset, packs[i].size), ReadWholeFile(source)) << names[i];
  }
}

TEST_F(InstallerTest, ExtractExpandGivesTheInputsByteForByte) {
  ExpectExtractsExpected(Build(Path("kx.exe"), Items()));
}

// Without --expand, every pack is written under its pack name exactly as stored, compressed packs
// included.
TEST_F(InstallerTest, ExtractWithoutExpandLeavesPacksAsBuilt) {
  const std::string installer = Build(Path("kx.exe"), Items());
  const ProgramRun run = RunKxbuild({"extract", installer, Path("raw")});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadWholeFile(Path("raw/counting.sgz")), ReadWholeFile(Fixture("counting.txt.gz")));
  EXPECT_EQ(ReadWholeFile(Path("raw/files.str")), ReadWholeFile(Fixture("files_only.tar")));
  EXPECT_EQ(ReadWholeFile(Path("raw/marked.upz")), ReadWholeFile(Path("marked.bin")));
  // The folder's pack is an ordinary gzip-compressed tar to GNU tar too.
  const ProgramRun tar = RunProgram({"tar", "-tzf", Path("raw/setup.stz")});
  // Listing the raw folder pack with GNU tar shows it is a standard gzip-compressed tar, with
  // entry names carrying a "./" prefix.
  EXPECT_EQ(tar.exitCode, 0) << tar.output;
  EXPECT_NE(tar.output.find("./lib/nested/deep/core.bin"), std::string::npos) << tar.output;
}

// Files already in the folder are not written over unless that is asked
// for; one pack is "1 pack".
TEST_F(InstallerTest, ExtractIntoAFolderThatIsNotEmptyOnlyWhenForced) {
  // "from the installer" is 18 bytes, the figure both the build summary and the extract message
  // report.
  WriteWholeFile(Path("notes.txt"), "from the installer");
  // No --codec here, and --without-setup lets the build go on with only this file and no setup
  // program.
  std::vector<std::string> args{"build",  "--without-setup",   "--stub", ToolFixture("stub.exe"),
                                "-o",     Path("kx.exe"),       Path("notes.txt")};
  const ProgramRun build = RunKxbuild(args);
  ASSERT_EQ(build.exitCode, 0) << build.output;
  // A single pack is reported in the singular, "1 pack", not "1 packs".
  EXPECT_NE(build.output.find(": 1 pack, 18 bytes packed"), std::string::npos) << build.output;
  const ProgramRun verify = RunKxbuild({"verify", Path("kx.exe")});
  EXPECT_NE(verify.output.find("(format 3, 1 pack with their lengths"), std::string::npos)
      << verify.output;

  // An empty option means extract without one. Only the exit code and the end of the output are
  // compared, so text printed before the final line does not matter.
  const struct {
    const char* option;  // empty: none
    int exitCode;
    const char* output;
  } cases[] = {
      {"", 1, "/out: the folder is not empty (2 entries: mine.txt, notes.txt); extract into a new "
              "or empty folder, or add --force to write over its files\n"},
      {"--force", 0, "wrote notes.txt (18 bytes)\n"},
      {"--overwrite", 0, "wrote notes.txt (18 bytes)\n"},
  };
  // The folder is rebuilt for each case, so a file written over by one forced case cannot mislead
  // the next.
  for (const auto& c : cases) {
    fs::remove_all(Path("out"));
    fs::create_directories(Path("out"));
    WriteWholeFile(Path("out/notes.txt"), "mine, older");
    WriteWholeFile(Path("out/mine.txt"), "mine");
    std::vector<std::string> extract{"extract", Path("kx.exe"), Path("out")};
    // A nonzero first character means the option is not empty.
    if (*c.option) extract.push_back(c.option);
    const ProgramRun run = RunKxbuild(extract);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.option << run.output;
    // An ends-with test: the size check comes first so that size() minus strlen cannot wrap around
    // when the output is shorter.
    EXPECT_TRUE(run.output.size() >= strlen(c.output) &&
                run.output.compare(run.output.size() - strlen(c.output), std::string::npos,
                                   c.output) == 0)
        << c.option << run.output;
    // Only a forced run replaces notes.txt; mine.txt is not in the installer and must survive
    // every case.
    EXPECT_EQ(ReadWholeFile(Path("out/notes.txt")), *c.option ? "from the installer" : "mine, older");
    EXPECT_EQ(ReadWholeFile(Path("out/mine.txt")), "mine");
  }
  // An empty folder, and one that is not there yet, are taken as they are.
  fs::remove_all(Path("out"));
  // Recreated empty: both an empty folder and "new/out", whose parent does not exist yet, are
  // accepted without --force.
  fs::create_directories(Path("out"));
  EXPECT_EQ(RunKxbuild({"extract", Path("kx.exe"), Path("out")}).exitCode, 0);
  EXPECT_EQ(RunKxbuild({"extract", Path("kx.exe"), Path("new/out")}).exitCode, 0);
}

// The build must be reproducible: the same inputs with other file times must give identical bytes,
// so times in the folder's tar cannot come from the files.
TEST_F(InstallerTest, SameInputsGiveTheSameBytes) {
  const std::vector<std::string> items = Items();
  const std::string first = Build(Path("first.exe"), items);
  // Other times on every input must not reach the output.
  for (const auto& e : fs::recursive_directory_iterator(Path("setup")))
    fs::last_write_time(e.path(), fs::file_time_type::clock::now() + std::chrono::hours(5));
  // Built after moving every time in the setup tree five hours ahead; the first build is already
  // written by then.
  const std::string second = Build(Path("second.exe"), items);
  EXPECT_EQ(ReadWholeFile(first), ReadWholeFile(second));
}

// An unsigned installer that verifies must name where setup.exe comes from and report that it has
// no signature.
TEST_F(InstallerTest, VerifyPassesAnInstallerThatWouldRun) {
  const ProgramRun run = RunKxbuild({"verify", Build(Path("kx.exe"), Items())});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("setup.exe from setup.stz"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("signature: none"), std::string::npos) << run.output;
}

TEST_F(InstallerTest, VerifyFailsWithoutSetupProgram) {
  fs::create_directories(Path("docs"));
  WriteWholeFile(Path("docs/readme.txt"), "no setup here");
  // Neither the folder's pack nor a ".sgz" named after setup gives setup.exe;
  // built all the same when that is meant, with a warning.
  const std::string installer = Build(
      Path("kx.exe"), {"--without-setup", Path("docs"), "setup.sgz=" + Fixture("data.sgz")});
  // Built with a warning because of --without-setup. "setup.sgz" would expand to "setup", not
  // "setup.exe", so no pack delivers the setup program and verify fails.
  const ProgramRun run = RunKxbuild({"verify", installer});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("setup program: no pack delivers setup.exe"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("will NOT run"), std::string::npos) << run.output;
}

// Signing must not move the payload: the packs end at the same place in the signed and unsigned
// files.
TEST_F(InstallerTest, SignedInstallerStillListsVerifiesAndExtracts) {
  const std::string unsigned_ = Build(Path("kx.exe"), Items());
  const std::string signed_ = Sign(unsigned_);

  File plain = File::OpenRead(unsigned_);
  File file = File::OpenRead(signed_);
  // end + 7 is where the packs end; the verify test below reckons the packs' end the same way.
  const int32_t end = LocatePayloadEnd(file);
  EXPECT_EQ(end, LocatePayloadEnd(plain));
  const tools::PeImage image = tools::ReadPeImage(file);
  ASSERT_GT(image.certificateOffset, 0u);
  // The certificate table begins on an 8-byte boundary, so at most 7 filler bytes lie between it
  // and the packs: if the packs end at byte 1000, the table starts between 1000 and 1007.
  const int64_t filler = int64_t{image.certificateOffset} - (end + 7);
  EXPECT_GE(filler, 0);
  EXPECT_LE(filler, 7);
  // The table runs to the end of the file, so nothing follows the signature.
  EXPECT_EQ(int64_t{image.certificateOffset} + image.certificateSize, file.Size());

  // list reports the table's offset as a number and still finds all six packs, so the appended
  // signature is not taken for a pack.
  const ProgramRun list = RunKxbuild({"list", signed_});
  EXPECT_EQ(list.exitCode, 0) << list.output;
  EXPECT_NE(
      list.output.find("certificate table at offset " + std::to_string(image.certificateOffset)),
      std::string::npos)
      << list.output;
  EXPECT_EQ(ParseList(list.output).size(), 6u) << list.output;
  const ProgramRun verify = RunKxbuild({"verify", signed_});
  EXPECT_EQ(verify.exitCode, 0) << verify.output;
  EXPECT_NE(verify.output.find("certificate table"), std::string::npos) << verify.output;
  ExpectExtractsExpected(signed_);
}

// Verify must say both that the installer is signed and where the packs end compared with where
// the signed part stops.
TEST_F(InstallerTest, VerifySaysWhetherTheSignatureCoversThePacksAndWhatFollowsIt) {
  const std::string unsigned_ = Build(Path("kx.exe"), Items());
  const ProgramRun plain = RunKxbuild({"verify", unsigned_});
  EXPECT_EQ(plain.exitCode, 0) << plain.output;
  // rfind with position 0 is a starts-with test: an unsigned installer's report begins with this
  // line.
  EXPECT_EQ(plain.output.rfind("signature: none\n", 0), 0u) << plain.output;
  EXPECT_EQ(plain.output.find("its hash covers"), std::string::npos) << plain.output;

  const std::string signed_ = Sign(unsigned_);
  File file = File::OpenRead(signed_);
  // The same end-of-packs figure the signing test relates to the certificate table's offset.
  const int64_t packsEnd = LocatePayloadEnd(file) + 7;
  const ProgramRun verify = RunKxbuild({"verify", signed_});
  EXPECT_EQ(verify.exitCode, 0) << verify.output;
  for (const std::string& line :
       {std::string("signature: an Authenticode signature (PKCS #7); osslsigncode verify or "
                    "signtool verify /pa checks the signature itself\n"),
        "signature: its hash covers every pack: the packs end at byte " +
            std::to_string(packsEnd) + ", the certificate table starts at " +
            std::to_string(tools::ReadPeImage(file).certificateOffset) + "\n"})
    EXPECT_NE(verify.output.find(line), std::string::npos) << line << verify.output;
  // A freshly signed installer draws no warning at all.
  EXPECT_EQ(verify.output.find("warning"), std::string::npos) << verify.output;

  // Changed after signing: bytes after the table (no pack among them), or
  // a table that is no signature.
  const std::string signedBytes = ReadWholeFile(signed_);
  // Two changes made after signing, each of which must give a warning but still pass.
  const tools::PeImage image = tools::ReadPeImage(file);
  std::string notSignature = signedBytes;
  // A WIN_CERTIFICATE header holds a 4-byte length, a 2-byte revision and a 2-byte type. Byte 6 is
  // the type's low byte, so this changes the Authenticode type 0x0002 to 0x0001, the value the
  // expected warning names.
  notSignature[image.certificateOffset + 6] = 1;  // the certificate type
  // "appended" is 8 bytes, the count the first warning must name.
  const struct {
    std::string bytes;
    std::string warning;
  } changed[] = {
      {signedBytes + "appended",
       "warning: signature: 8 bytes follow the certificate table: the file was changed after it "
       "was signed, and the signature may no longer hold; sign it again\n"},
      {notSignature,
       "warning: signature: the certificate table holds no Authenticode signature (revision "
       "0x0200, type 0x0001)\n"},
  };
  for (const auto& c : changed) {
    WriteWholeFile(Path("changed.exe"), c.bytes);
    const ProgramRun run = RunKxbuild({"verify", Path("changed.exe")});
    // Both changes still exit 0: they are reported as warnings and the installer is judged able to
    // run.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.warning), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("result: the installer will run"), std::string::npos) << run.output;
  }
}

// A pack hidden after the packs' end must make the whole payload count as damaged, not be added to
// the list.
TEST_F(InstallerTest, PackHiddenAfterTheSignatureMakesThePayloadDamaged) {
  const std::string signed_ = Sign(Build(Path("kx.exe"), Items()));
  // The hidden pack is shaped like a real one: a start marker, a name line for setup.exe, data,
  // and an end marker.
  const std::string hidden = Markers().start + "@setup.exe\nMZ evil" + Markers().end;
  // Appended after signing, and slipped into the certificate table itself.
  std::string appended = ReadWholeFile(signed_) + hidden;
  // The second copy keeps its size: the hidden bytes overwrite the table 16 bytes in, past its
  // 8-byte header and into the signature data.
  std::string inside = ReadWholeFile(signed_);
  File file = File::OpenRead(signed_);
  const tools::PeImage image = tools::ReadPeImage(file);
  inside.replace(image.certificateOffset + 16, hidden.size(), hidden);
  for (const std::string& bytes : {appended, inside}) {
    WriteWholeFile(Path("tampered.exe"), bytes);
    const ProgramRun list = RunKxbuild({"list", Path("tampered.exe")});
    EXPECT_NE(list.exitCode, 0) << list.output;
    const ProgramRun extract = RunKxbuild({"extract", Path("tampered.exe"), Path("out")});
    EXPECT_NE(extract.exitCode, 0) << extract.output;
    // Neither file may lead to a setup.exe being written, whatever else extract does.
    EXPECT_FALSE(fs::exists(Path("out/setup.exe")));
  }
}

// A tar entry the installer refuses ends its run as a damaged archive; the
// builder's extract and verify name the entry and the reason.
struct RefusedEntryCase {
  // Names the test instance, so it must stay alphanumeric for gtest.
  const char* title;
  const char* packName;  // ".str" as it is, ".stz" gzip-compressed
  const char* entry;
  const char* reason;
  // A ustar type flag: "0" is a regular file, "1" a hard link, "2" a symbolic link, "4" a block
  // device, "6" a FIFO.
  const char* type = "0";  // the entry's tar type
  // Used only when the type is not "0"; it becomes the entry's link target.
  const char* link = "";
};

// Lets gtest print a case by its title instead of dumping the struct's raw bytes.
void PrintTo(const RefusedEntryCase& c, std::ostream* os) { *os << c.title; }

// The entry is written between good.txt and setup.exe, so the hard link to "setup.exe" points at a
// file that has not been delivered when the link is read.
const RefusedEntryCase kRefusedEntries[] = {
    {"ParentInStr", "hostile.str", "../evil.txt", "leads outside the folder"},
    {"DeviceInStr", "hostile.str", "docs/CON .txt", "is a device name"},
    {"TrailingDotInStz", "hostile.stz", "setup.exe.", "ends in a dot or blank"},
    {"ParentInStz", "hostile.stz", "a/../../evil.txt", "leads outside the folder"},
    {"ShortNameInStr", "hostile.str", "PROGRA~1/evil.txt", "short (8.3) name"},
    {"SymbolicLinkInStr", "links.str", "evil", "symbolic link", "2", "/etc/passwd"},
    {"HardLinkToALaterEntryInStz", "links.stz", "copy.exe", "no file an earlier entry delivered",
     "1", "setup.exe"},
    {"FifoInStz", "fifo.stz", "pipe", "a FIFO", "6"},
    {"BlockDeviceInStr", "device.str", "disk", "a device", "4"},
};

class RefusedEntryTest : public InstallerTest,
                         public ::testing::WithParamInterface<RefusedEntryCase> {};

TEST_P(RefusedEntryTest, ExtractAndVerifyNameTheEntryAndWhy) {
  const RefusedEntryCase& c = GetParam();
  // With python3 -c, argv[1..4] are the pack path, the entry name, its type and its link. Each of
  // the three members holds "data"; a link or special entry gets size 0, and the tar is gzipped
  // only when the pack name ends in ".stz".
  const std::string script =
      "import gzip, io, sys, tarfile\n"
      "buffer = io.BytesIO()\n"
      "with tarfile.open(fileobj=buffer, mode='w', format=tarfile.USTAR_FORMAT) as t:\n"
      "    for name in ('good.txt', sys.argv[2], 'setup.exe'):\n"
      "        info = tarfile.TarInfo(name); info.size = 4\n"
      "        if name == sys.argv[2] and sys.argv[3] != '0':\n"
      "            info.type = sys.argv[3].encode(); info.linkname = sys.argv[4]; info.size = 0\n"
      "        t.addfile(info, io.BytesIO(b'data'))\n"
      "data = buffer.getvalue()\n"
      "open(sys.argv[1], 'wb').write(gzip.compress(data) if sys.argv[1].endswith('.stz') else data)\n";
  const std::string pack = Path(c.packName);
  ASSERT_EQ(RunProgram({"python3", "-c", script, pack, c.entry, c.type, c.link}).exitCode, 0);
  WriteSetupTree(Path("setup"));
  // Messages quote the entry name, so the search includes the quotes.
  const std::string named = std::string("\"") + c.entry + "\"";

  // The builder refuses it, naming the entry and why.
  const ProgramRun build = RunKxbuild({"build", "--codec", "gzip", "--stub", ToolFixture("stub.exe"),
                                       "-o", Path("refused.exe"), Path("setup"), pack});
  // The builder checks the tar before writing anything: it exits 1 and leaves no output file.
  EXPECT_EQ(build.exitCode, 1) << build.output;
  EXPECT_NE(build.output.find(named), std::string::npos) << build.output;
  EXPECT_NE(build.output.find(c.reason), std::string::npos) << build.output;
  EXPECT_FALSE(fs::exists(Path("refused.exe")));

  // Put together by hand, the pack after those the builder wrote.
  const std::string installer = Path("kx.exe");
  // A --no-record build has no integrity record to flag the appended pack, so the refusal must
  // come from reading the tar entries themselves.
  WriteWholeFile(installer, ReadWholeFile(Build(Path("plain.exe"), {"--no-record", Path("setup")})) +
                                test::Pack(std::string(c.packName) + "\n", ReadWholeFile(pack)));

  const ProgramRun extract = RunKxbuild({"extract", installer, Path("work/out"), "--expand"});
  EXPECT_EQ(extract.exitCode, 1) << extract.output;
  EXPECT_NE(extract.output.find(named), std::string::npos) << extract.output;
  EXPECT_NE(extract.output.find(c.reason), std::string::npos) << extract.output;
  // Entries before the refused one are still written: good.txt comes first and is extracted with
  // its 4 bytes.
  EXPECT_EQ(ReadWholeFile(Path("work/out/good.txt")), "data");
  // Neither the parent of the output folder nor the scratch root may receive the "../" escape,
  // even after it is refused.
  EXPECT_FALSE(fs::exists(Path("work/evil.txt")));
  EXPECT_FALSE(fs::exists(Path("evil.txt")));

  const ProgramRun verify = RunKxbuild({"verify", installer});
  EXPECT_EQ(verify.exitCode, 1) << verify.output;
  // verify names the pack, then the entry, in the form "pack <pack>: entry \"<entry>\"".
  EXPECT_NE(verify.output.find(std::string("pack ") + c.packName + ": entry " + named),
            std::string::npos) << verify.output;
  EXPECT_NE(verify.output.find(c.reason), std::string::npos) << verify.output;
  EXPECT_NE(verify.output.find("will NOT run"), std::string::npos) << verify.output;
}

// Instance names come from the titles, hence titles without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Entries, RefusedEntryTest, ::testing::ValuesIn(kRefusedEntries),
                         [](const auto& info) { return std::string(info.param.title); });

// Installers made by hand whose tar holds an entry named as a pack still to
// be expanded: the installer would expand the entry in the pack's place.
// verify and extract --expand refuse it, naming both, before the pack's turn.
TEST_F(InstallerTest, AnEntryOnALaterPackIsRefusedNamingBoth) {
  // A tar holding evil.txt, used as the data of an entry in the next tar.
  const std::string evil = test::TarEntry(test::TarEntrySpec("evil.txt", "evil")) + test::TarEnd();
  // a.str holds one entry, "B.str", which differs only in case from the later pack "b.str" and is
  // refused for that, so names are matched without regard to case.
  const std::string first = test::TarEntry(test::TarEntrySpec("B.str", evil)) + test::TarEnd();
  const std::string second = test::TarEntry(test::TarEntrySpec("good.txt", "good")) + test::TarEnd();
  WriteSetupTree(Path("setup"));
  const std::string installer = Path("kx.exe");
  // Hand-built without a record, so the record cannot be what catches it; the two tars follow the
  // builder's packs directly.
  WriteWholeFile(installer, ReadWholeFile(Build(Path("plain.exe"), {"--no-record", Path("setup")})) +
                                test::Pack("a.str\n", first) + test::Pack("b.str\n", second));
  const std::string why = "entry \"B.str\": it would replace the pack \"b.str\" before its turn";
  const ProgramRun verify = RunKxbuild({"verify", installer});
  EXPECT_EQ(verify.exitCode, 1) << verify.output;
  EXPECT_NE(verify.output.find("pack a.str: " + why), std::string::npos) << verify.output;
  const ProgramRun extract = RunKxbuild({"extract", installer, Path("out"), "--expand"});
  EXPECT_EQ(extract.exitCode, 1) << extract.output;
  EXPECT_NE(extract.output.find("\"B.str\", which is refused: it would replace the pack \"b.str\""),
            std::string::npos) << extract.output;
  // The refusal comes before b.str's turn, so evil.txt is never written.
  EXPECT_FALSE(fs::exists(Path("out/evil.txt")));
}

// The builder's default: an integrity record first, then exactly the packs a
// build without it writes.
TEST_F(InstallerTest, TheRecordStandsFirstAndNamesEveryPackWithLengthAndChecksum) {
  // A build with the record and one with --no-record are made from the same items, so their bytes
  // can be compared once the record is cut out.
  const std::vector<std::string> items = Items();
  const std::string with = ReadWholeFile(Build(Path("with.exe"), items));
  // The folder's tar as GNU tar sees it after gzip: its size is the pack's expanded length.
  ASSERT_EQ(RunKxbuild({"extract", Path("with.exe"), Path("raw")}).exitCode, 0);
  // Decompresses the raw folder pack to learn its tar's size, which the record must give as that
  // pack's expanded length.
  ASSERT_EQ(RunProgram({"sh", "-c", "gzip -dc '" + Path("raw/setup.stz") + "' > '" +
                                        Path("setup.tar") + "'"}).exitCode, 0);
  std::vector<std::string> plainItems{"--no-record"};
  plainItems.insert(plainItems.end(), items.begin(), items.end());
  const std::string plain = ReadWholeFile(Build(Path("plain.exe"), plainItems));
  const std::string stub = ReadWholeFile(ToolFixture("stub.exe"));

  // The record is the first pack after the stub, named "kx-pack-record", and its body opens with a
  // version line.
  const std::string head = Markers().start + "@kx-pack-record\nkx-pack-record 3\n";
  ASSERT_EQ(with.compare(stub.size(), head.size(), head), 0) << with.substr(stub.size(), 200);
  // Searching from the stub's end finds the record's closing line, which is followed directly by
  // an end marker.
  const size_t recordEnd = with.find("end kx-pack-record\n" + Markers().end, stub.size());
  ASSERT_NE(recordEnd, std::string::npos);
  // 19 is the length of "end kx-pack-record\n", so packsAt is the first byte after the record's
  // end marker.
  const size_t packsAt = recordEnd + 19 + Markers().end.size();
  // Stub plus everything after the record must equal the plain build exactly, so the record adds
  // bytes and changes none.
  EXPECT_EQ(with.substr(0, stub.size()) + with.substr(packsAt), plain);
  EXPECT_EQ(plain.compare(stub.size(), 20, Markers().start + "@setup.stz\n"), 0);

  // Each line: kind, CRC-32 in hex, length, expanded length, bytes of files
  // delivered, name; as the listed packs stand. The gzip packs are each one
  // member: summed at the ends. The folder expands to its tar, the ".sgz" to
  // counting.txt; the tars deliver their files' bytes.
  const ProgramRun list = RunKxbuild({"list", Path("with.exe")});
  ASSERT_EQ(list.exitCode, 0) << list.output;
  EXPECT_NE(list.output.find("integrity record: present"), std::string::npos) << list.output;
  const std::vector<ListedPack> packs = ParseList(list.output);
  ASSERT_EQ(packs.size(), 6u) << list.output;
  // The record's body: everything between its version line and its closing line, one line per
  // pack.
  std::istringstream lines(with.substr(stub.size() + head.size(), recordEnd - stub.size() - head.size()));
  // Only the two gzip packs expand to something else; for every other pack the expanded length
  // equals the stored length.
  const std::map<std::string, int64_t> expandedTo{
      {"setup.stz", static_cast<int64_t>(ReadWholeFile(Path("setup.tar")).size())},
      {"counting.sgz", static_cast<int64_t>(fs::file_size(Fixture("counting.txt")))}};
  // Sums the sizes of regular files under a folder, counting no bytes for directories.
  const auto filesIn = [](const std::string& dir) {
    int64_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) bytes += static_cast<int64_t>(e.file_size());
    return bytes;
  };
  const std::string tree = NativePath(FixturePath("tree"));
  // The folder's pack delivers the setup folder's files and the tar delivers its two files' bytes;
  // every other pack delivers its expanded length.
  const std::map<std::string, int64_t> deliveredBy{
      {"setup.stz", filesIn(Path("setup"))},
      {"files.str", static_cast<int64_t>(fs::file_size(tree + "/docs/a.txt") +
                                         fs::file_size(tree + "/sub/deep/file.bin"))}};
  for (const ListedPack& p : packs) {
    std::string kind, hex, name;
    int64_t length = -1, expanded = -1, delivered = -1;
    // Record lines must come in the same order as the listed packs and hold exactly six fields
    // each.
    ASSERT_TRUE(lines >> kind >> hex >> length >> expanded >> delivered >> name);
    EXPECT_EQ(name, p.name);
    EXPECT_EQ(length, p.size);
    EXPECT_EQ(expanded, expandedTo.count(name) ? expandedTo.at(name) : p.size) << name;
    EXPECT_EQ(delivered, deliveredBy.count(name) ? deliveredBy.at(name) : expanded) << name;
    std::string bytes = with.substr(p.offset, p.size);
    // The gzip packs are the folder's ".stz" and the ".sgz"; only they get the "crc32-ends" kind.
    const bool gzip = p.name == "setup.stz" || p.name == "counting.sgz";
    EXPECT_EQ(kind, gzip ? "crc32-ends" : "crc32") << p.name;
    // For "crc32-ends" the checksum covers the first 64 and last 64 bytes joined; the middle is
    // left to gzip's own check when the pack is expanded.
    if (gzip) bytes = bytes.substr(0, 64) + bytes.substr(bytes.size() - 64);
    // zlib's crc32 starting from 0, compared with the record's hex value read as an unsigned
    // number.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    EXPECT_EQ(std::stoul(hex, nullptr, 16), crc) << p.name;
  }
  const ProgramRun plainList = RunKxbuild({"list", Path("plain.exe")});
  EXPECT_NE(plainList.output.find("integrity record: none"), std::string::npos) << plainList.output;
}

// Each case flips one bit, and verify must name the first pack whose checksum, or whose own stream
// check, no longer holds.
TEST_F(InstallerTest, VerifyNamesTheFirstPackWhoseBytesDiffer) {
  const std::string sound = ReadWholeFile(Build(Path("kx.exe"), Items()));
  const std::string gz = ReadWholeFile(Fixture("counting.txt.gz"));
  // Finds where the ".sgz" data starts, by searching for the fixture's bytes in the installer.
  const size_t sgz = sound.find(gz);
  // Inside marked.upz: the second copy of the end marker, just after "middle".
  const size_t upz = sound.find("middle" + Markers().end);
  // The ".sgz" is hit twice: byte 4 is in the gzip header's time, within the first 64 bytes the
  // record checks; the middle lies outside them and is caught only by decompressing.
  const struct {
    size_t at;
    const char* names;
  } cases[] = {
      {upz, "integrity record: pack 3 \"marked.upz\""},
      {sgz + 4, "integrity record: pack 4 \"counting.sgz\""},  // the gzip header's time
      // Inside, left to the stream's own checks: found by expanding it.
      {sgz + gz.size() / 2, "pack counting.sgz: The gzip file \"counting.sgz\" is damaged"},
      {sound.size() - 8, "integrity record: pack 6 \"KX6\""},
  };
  for (const auto& c : cases) {
    std::string bytes = sound;
    // Flipping the 0x04 bit changes exactly one byte and never leaves it unchanged.
    bytes[c.at] ^= 0x04;
    WriteWholeFile(Path("changed.exe"), bytes);
    const ProgramRun verify = RunKxbuild({"verify", Path("changed.exe")});
    EXPECT_EQ(verify.exitCode, 1) << verify.output;
    EXPECT_NE(verify.output.find(c.names), std::string::npos) << verify.output;
    EXPECT_NE(verify.output.find("will NOT run"), std::string::npos) << verify.output;
  }
  // The sound installer on disk was not touched, and it still reports its record.
  const ProgramRun verify = RunKxbuild({"verify", Path("kx.exe")});
  EXPECT_NE(verify.output.find("integrity record: present"), std::string::npos) << verify.output;
}

// A damaged installer from a sound one's bytes and the stub's.
using Damage = std::string (*)(const std::string& installer, const std::string& stub);

// One way to damage an installer, applied to a sound build and named by its title.
struct DamagedCase {
  const char* title;
  Damage damage;
};

// Prints the title rather than the bytes of the function pointer.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.title; }

// Each row gets the sound installer's bytes and the stub's, and returns bytes that list, verify
// and extract must all call damaged.
const DamagedCase kDamaged[] = {
    {"LastByteCut",
     [](const std::string& i, const std::string&) { return i.substr(0, i.size() - 1); }},
    {"CutInsideFirstPack",
     [](const std::string& i, const std::string& s) { return i.substr(0, s.size() + 5000); }},
    {"CutInsideStub", [](const std::string& i, const std::string&) { return i.substr(0, 1000); }},
    {"FiftyOnePacks",
     [](const std::string&, const std::string& s) {
       std::string bytes = s;
       // Fifty-one one-byte packs straight after the stub, with no record; a count this high is
       // refused.
       for (int k = 1; k <= 51; ++k) bytes += Pack("p" + std::to_string(k) + "\n", "x");
       return bytes;
     }},
    {"NameLineWithoutLf",
     [](const std::string&, const std::string& s) {
       // A pack whose name line has no "\n" before its end marker.
       return s + Markers().start + "@name-without-end" + Markers().end;
     }},
    {"PackNameLeadsOutside",
     [](const std::string&, const std::string& s) { return s + Pack("..\\evil.txt\n", "x"); }},
    {"ExpansionEndsInADot",
     [](const std::string&, const std::string& s) {
       // Expanding "setup.exe..sgz" drops ".sgz" and leaves "setup.exe.", a name ending in a dot.
       return s + Pack("setup.exe\n", "MZ") + Pack("setup.exe..sgz\n", "x");
     }},
    {"ExpansionFallsOnAnotherPack",
     [](const std::string&, const std::string& s) {
       // "manual.txt.sgz" expands to "manual.txt", the same as the earlier pack "Manual.TXT" when
       // case is ignored.
       return s + Pack("Manual.TXT\n", "kept") + Pack("manual.txt.sgz\n", "x");
     }},
    {"EndMarkerWithoutPacks",
     [](const std::string&, const std::string& s) { return s + Markers().end; }},
    // Sound to a reader of the plain format; the integrity record tells.
    {"CutRightAfterTheRecord",
     [](const std::string& i, const std::string& s) {
       // The first end marker after the stub closes the record, so this keeps the stub and the
       // record and drops every pack the record names.
       return i.substr(0, i.find(Markers().end, s.size()) + Markers().end.size());
     }},
    {"PackRenamed",
     [](const std::string& i, const std::string& s) {
       std::string bytes = i;
       // The first "manifest.txt\n" after the stub is the record's line and the second is the
       // pack's name line; index 11 is the final "t", and flipping bit 1 makes it "u", naming the
       // pack "manifest.txu".
       bytes[bytes.find("manifest.txt\n", bytes.find("manifest.txt\n", s.size()) + 1) + 11] ^= 1;
       return bytes;
     }},
    {"EndMarkerBetweenPacksDamaged",
     [](const std::string& i, const std::string& s) {
       std::string bytes = i;
       // Flips the first byte of the end marker that closes the pack before manifest.txt.
       bytes[bytes.find(Markers().end + Markers().start + "@manifest.txt", s.size())] ^= 1;
       return bytes;
     }},
};

class DamagedInstallerTest : public InstallerTest,
                             public ::testing::WithParamInterface<DamagedCase> {};

// Extraction must check everything before it writes: not even the output folder may be created.
TEST_P(DamagedInstallerTest, IsReportedDamagedAndNothingIsExtracted) {
  const std::string sound = ReadWholeFile(Build(Path("kx.exe"), Items()));
  const std::string damaged = Path("damaged.exe");
  // The stub's bytes are read from the same fixture the build used, so offsets measured from its
  // size line up with the installer.
  WriteWholeFile(damaged, GetParam().damage(sound, ReadWholeFile(ToolFixture("stub.exe"))));

  const ProgramRun list = RunKxbuild({"list", damaged});
  EXPECT_EQ(list.exitCode, 1) << list.output;
  EXPECT_NE(list.output.find("damaged"), std::string::npos) << list.output;
  const ProgramRun verify = RunKxbuild({"verify", damaged});
  EXPECT_EQ(verify.exitCode, 1) << verify.output;
  EXPECT_NE(verify.output.find("will NOT run"), std::string::npos) << verify.output;
  const ProgramRun extract = RunKxbuild({"extract", damaged, Path("out"), "--expand"});
  EXPECT_EQ(extract.exitCode, 1) << extract.output;
  EXPECT_FALSE(fs::exists(Path("out")));
}

// Instance names come from the row titles.
INSTANTIATE_TEST_SUITE_P(Rows, DamagedInstallerTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace kx::test
