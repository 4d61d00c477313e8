// A release stamped on its installer: read back by binutils (windres takes
// the resources apart, objcopy the sections), not by the builder's own
// readers; everything but the version information and the icon stays byte
// for byte, the same inputs give the same bytes, list and verify show the
// stamp, and the stamped installer can still be signed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/tools/tools_test_support.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

const char kWindres[] = "i686-w64-mingw32-windres";

// Strips spaces and tabs from both ends, so "  1. " gives "1."; all-blank text gives "".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? ""
                                    : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Each resource's text as windres writes it, by "type/name".
std::map<std::string, std::string> Resources(const std::string& image) {
  // With -O rc, windres writes the image's resources as resource-script text, and a comment
  // carrying a Type and a Name introduces each resource.
  const ProgramRun run = RunProgram({kWindres, "-i", image, "-O", "rc"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::map<std::string, std::string> out;
  std::istringstream lines(run.output);
  std::string type, key;
  for (std::string line; std::getline(lines, line);) {
    const size_t typeAt = line.find("/* Type: ");
    // The type persists for every resource named after it until another Type line appears.
    if (typeAt != std::string::npos) type = Trimmed(line.substr(typeAt + 9));
    const size_t nameAt = line.find("Name: ");
    if (line.find("*/") != std::string::npos && nameAt != std::string::npos) {
      key = type + "/" + Trimmed(line.substr(nameAt + 6, line.find("*/") - nameAt - 6));
      // The name line itself is not added to the resource's text.
      continue;
    }
    // Lines before the first name belong to no resource and are dropped; every later line is
    // appended to the current key.
    if (!key.empty()) out[key] += line + "\n";
  }
  return out;
}

// The sections as objdump sees them: name, size, address, file offset.
struct Section {
  std::string name;
  uint64_t size = 0, address = 0, offset = 0;
};

std::vector<Section> Sections(const std::string& image) {
  const ProgramRun run = RunProgram({"i686-w64-mingw32-objdump", "-h", image});
  std::vector<Section> sections;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    int index = -1;
    Section s;
    std::string lma;
    // Only rows that begin with a section index parse fully. The column header and the flag lines
    // under each section fail and are skipped. Size, VMA and file offset are read in hex, and the
    // LMA is read and then discarded.
    if (words >> index >> s.name >> std::hex >> s.size >> s.address >> lma >> s.offset && index >= 0)
      sections.push_back(s);
  }
  return sections;
}

std::vector<std::string> SectionNames(const std::string& image) {
  std::vector<std::string> names;
  for (const Section& s : Sections(image)) names.push_back(s.name);
  return names;
}

// A field of objdump's header dump ("SizeOfImage", "Entry 5"): the words after it.
std::string HeaderField(const std::string& image, const std::string& field) {
  const ProgramRun run = RunProgram({"i686-w64-mingw32-objdump", "-p", image});
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(field + "\t", 0) == 0 || line.rfind(field + " ", 0) == 0)
      return Trimmed(line.substr(field.size() + 1));
  // Empty when objdump prints no such field.
  return "";
}

std::string Hex8(uint64_t value) {
  char text[24];
  // At least eight zero-padded lowercase hex digits, as objdump prints them: 0x1000 gives
  // "00001000".
  std::snprintf(text, sizeof text, "%08llx", static_cast<unsigned long long>(value));
  return text;
}

std::string SectionBytes(const std::string& image, const std::string& name, const std::string& out) {
  // With -O binary and --only-section, objcopy writes just that section's contents to `out`, so
  // each call overwrites the file named there.
  const ProgramRun run = RunProgram(
      {"i686-w64-mingw32-objcopy", "-O", "binary", "--only-section=" + name, image, out});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return ReadWholeFile(out);
}

class ReleaseStampTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& rel) const { return dir_.path() + "/" + rel; }

  std::string Build(const std::string& output, const std::vector<std::string>& options) const {
    // The setup tree is written once per test directory, so builds within one test differ only by
    // their options.
    if (!fs::exists(Path("app"))) WriteSetupTree(Path("app"));
    std::vector<std::string> args{"build", "--stub", ToolFixture("stub.exe"), "-o", Path(output)};
    args.insert(args.end(), options.begin(), options.end());
    // The tree to pack comes after every option.
    args.push_back(Path("app"));
    const ProgramRun run = RunKxbuild(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Path(output);
  }

  // Every stamp option at once: the version, the three strings and the icon.
  std::vector<std::string> FullStamp() const {
    return {"--product-version", "2.3.4.5",         "--product-name", "Acme Tool",
            "--company",         "Acme Ltd",        "--description",  "Acme Tool Setup",
            "--icon",            ToolFixture("release.ico")};
  }

  ScratchDir dir_;
};

TEST_F(ReleaseStampTest, TheVersionInformationSaysWhatWasStamped) {
  const std::map<std::string, std::string> stamped = Resources(Build("kx.exe", FullStamp()));
  // at() throws if the installer has no version resource, failing the test.
  const std::string& version = stamped.at("version/1.");
  // Each line is matched with windres's own leading spaces and newline, so both the key and its
  // place in the block count.
  for (const char* line : {" FILEVERSION 2, 3, 4, 5\n", " PRODUCTVERSION 2, 3, 4, 5\n",
                           "      VALUE \"CompanyName\", \"Acme Ltd\"\n",
                           "      VALUE \"FileDescription\", \"Acme Tool Setup\"\n",
                           "      VALUE \"FileVersion\", \"2.3.4.5\"\n",
                           "      VALUE \"ProductName\", \"Acme Tool\"\n",
                           "      VALUE \"ProductVersion\", \"2.3.4.5\"\n",
                           // The stub's own, kept.
                           "      VALUE \"InternalName\", \"kxstub\"\n",
                           "      VALUE \"OriginalFilename\", \"KX6Setup.exe\"\n",
                           "    VALUE \"Translation\", 0x409, 1252\n"})
    EXPECT_NE(version.find(line), std::string::npos) << line << version;
}

TEST_F(ReleaseStampTest, EverythingElseStaysByteForByte) {
  const std::string stub = ToolFixture("stub.exe");
  const std::string installer = Build("kx.exe", FullStamp());
  // Every resource but the version, the icon group and its pictures.
  std::map<std::string, std::string> before = Resources(stub), after = Resources(installer);
  // The manifest (type 24, name 1) must be there so that the comparison covers a resource the
  // stamp must not touch.
  ASSERT_TRUE(before.count("24/1.")) << "no manifest";
  // Drops icons, icon groups and the version from both maps; erase returns the next iterator, so
  // the loop only advances when nothing is erased.
  for (auto* map : {&before, &after})
    for (auto it = map->begin(); it != map->end();)
      it = it->first.rfind("icon/", 0) == 0 || it->first.rfind("group icon/", 0) == 0 ||
                   it->first.rfind("version/", 0) == 0
               ? map->erase(it)
               : std::next(it);
  EXPECT_EQ(after, before);
  EXPECT_EQ(before.size(), 4u);  // the manifest, the strings, two of data
  // Every section but the resources' own, the relocations moved whole.
  const std::vector<std::string> names = SectionNames(stub);
  // Same names in the same order: the stamp adds and drops no section.
  ASSERT_EQ(names, SectionNames(installer));
  // A .reloc must exist so that the moved relocation section is among those compared.
  ASSERT_NE(std::find(names.begin(), names.end(), ".reloc"), names.end());
  for (const std::string& name : names) {
    // The resource section carries the stamp, so its bytes are expected to differ.
    if (name == ".rsrc") continue;
    // Both sides use their own output file, because each extraction overwrites it.
    EXPECT_EQ(SectionBytes(stub, name, Path("a.bin")), SectionBytes(installer, name, Path("b.bin")))
        << name;
  }
}

// The resources grew: the relocations moved after them, and the headers
// say where everything now stands.
TEST_F(ReleaseStampTest, TheHeadersDescribeWhereTheSectionsNowStand) {
  const std::string installer = Build("kx.exe", FullStamp());
  const std::vector<Section> sections = Sections(installer);
  ASSERT_GE(sections.size(), 2u);
  // The test relies on .rsrc being second to last and .reloc last.
  const Section& rsrc = sections[sections.size() - 2];
  const Section& reloc = sections.back();
  ASSERT_EQ(rsrc.name, ".rsrc");
  ASSERT_EQ(reloc.name, ".reloc");
  const std::vector<Section> before = Sections(ToolFixture("stub.exe"));
  // Compared with the stub's section at the same index: the resources grew by more than 0x10000
  // bytes.
  EXPECT_GT(rsrc.size, before[sections.size() - 2].size + 0x10000);
  EXPECT_GT(reloc.address, before.back().address);
  // No section overlaps the one before it in memory.
  for (size_t i = 1; i < sections.size(); ++i) {
    EXPECT_GE(sections[i].address, sections[i - 1].address + sections[i - 1].size) << sections[i].name;
    // Only sections with a nonzero file offset are checked for overlap in the file.
    if (sections[i].offset) {
      EXPECT_GE(sections[i].offset, sections[i - 1].offset + sections[i - 1].size) << sections[i].name;
    }
  }
  // objdump prints ImageBase in hex, so it is parsed in base 16.
  const uint64_t base = std::stoull(HeaderField(installer, "ImageBase"), nullptr, 16);
  // Directory entry 2 holds the resources' relative address and size; with an address of 0x40a000
  // and a base of 0x400000 it reads "0000a000".
  EXPECT_EQ(HeaderField(installer, "Entry 2"),
            Hex8(rsrc.address - base) + " " + Hex8(rsrc.size) + " Resource Directory [.rsrc]");
  // The first eight characters of entry 5 are the relocations' relative address.
  EXPECT_EQ(HeaderField(installer, "Entry 5").substr(0, 8), Hex8(reloc.address - base));
  EXPECT_NE(HeaderField(installer, "Entry 5").find("Base Relocation Directory [.reloc]"),
            std::string::npos);
  // SizeOfImage is the end of the last section rounded up to 0x1000: an end of 0x1a234 gives
  // (0x1a234 + 0xfff) / 0x1000 * 0x1000 = 0x1b000.
  EXPECT_EQ(HeaderField(installer, "SizeOfImage"),
            Hex8((reloc.address + reloc.size - base + 0xFFF) / 0x1000 * 0x1000));
}

TEST_F(ReleaseStampTest, TheIconIsTheReleasesAlone) {
  const std::map<std::string, std::string> before = Resources(ToolFixture("stub.exe"));
  const std::map<std::string, std::string> after = Resources(Build("kx.exe", FullStamp()));
  // The stub's five pictures are gone, the release's three in their place.
  std::vector<std::string> icons;
  for (const auto& [key, text] : after)
    if (key.rfind("icon/", 0) == 0) icons.push_back(key);
  // The map is ordered by key, so the pictures come out as 1, 2, 3, and no other picture number is
  // left.
  EXPECT_EQ(icons, (std::vector<std::string>{"icon/1.", "icon/2.", "icon/3."}));
  EXPECT_NE(after.at("group icon/\"MAINICON\"."), before.at("group icon/\"MAINICON\"."));
  // The release's 256-pixel picture is its PNG file as it is.
  EXPECT_NE(after.at("icon/3.").find("0x474e5089L, 0xa1a0a0dL"), std::string::npos)
      << after.at("icon/3.");
}

std::string Le(uint32_t value, int bytes) {
  std::string out;
  // Low byte first: Le(40, 4) gives 28 00 00 00.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}

// A PNG file's start: its signature and header (the group row is made
// from it; the pixels do not matter here).
std::string PngStart(int side, int depth, int colourType) {
  // The IHDR body: width and height as big-endian 32-bit values with only the lowest byte set,
  // then the bit depth, the colour type, and zero compression, filter and interlace bytes.
  const std::string header = std::string{0, 0, 0, static_cast<char>(side), 0, 0, 0,
                                         static_cast<char>(side), static_cast<char>(depth),
                                         static_cast<char>(colourType), 0, 0, 0};
  // The signature, the chunk length 13, the chunk type and its body, then four zero bytes in the
  // CRC's place.
  return std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\0\0\0\x0D", 4) + "IHDR" + header +
         std::string(4, '\0');
}

// As other tools write icon files: rows whose planes and bits per pixel
// are 0, left to the pictures to say.
std::string IconOfOtherTools() {
  // A bitmap header of 40 bytes: width 48, height 96 (twice the side, for the two masks), 1 plane
  // and 4 bits per pixel. Then come its other 24 bytes, a 16-colour palette, 48*48/2 bytes of
  // pixels, and a mask of 48 rows of 8 bytes.
  const std::string bitmap = Le(40, 4) + Le(48, 4) + Le(96, 4) + Le(1, 2) + Le(4, 2) +
                             std::string(24 + 16 * 4 + 48 * 48 / 2 + 48 * 8, '\0');
  const std::vector<std::pair<int, std::string>> pictures = {
      {16, PngStart(16, 8, 3)}, {32, PngStart(32, 8, 2)}, {48, bitmap}, {0, PngStart(256, 8, 6)}};
  std::string rows, data;
  // Picture data begins after the 6-byte file header and one 16-byte row per picture: 6 + 16*4 =
  // 70.
  size_t at = 6 + 16 * pictures.size();
  for (const auto& [side, picture] : pictures) {
    // Width, height, colour count and reserved byte, then planes and bits per pixel left at 0,
    // then the picture's size and its offset in the file.
    rows += std::string{static_cast<char>(side), static_cast<char>(side), 0, 0} + Le(0, 2) +
            Le(0, 2) + Le(static_cast<uint32_t>(picture.size()), 4) +
            Le(static_cast<uint32_t>(at + data.size()), 4);
    data += picture;
  }
  // Reserved 0, type 1 for an icon, then the picture count and the rows.
  return Le(0, 2) + Le(1, 2) + Le(static_cast<uint32_t>(pictures.size()), 2) + rows + data;
}

TEST_F(ReleaseStampTest, AnIconFileOfOtherToolsGivesEachPicturesPlanesAndBits) {
  WriteWholeFile(Path("other.ico"), IconOfOtherTools());
  const std::string group =
      Resources(Build("kx.exe", {"--icon", Path("other.ico")})).at("group icon/\"MAINICON\".");
  // windres writes the sizes in octal (\020 is 16, \040 is 32, \060 is 48). The bits per pixel
  // come from each picture: 8 for palette, 24 for RGB, the bitmap's own 4, and 32 for RGBA at
  // depth 8.
  for (const char* row : {"\"\\020\\020\\000\\000\", 1, 8, ", "\"\\040\\040\\000\\000\", 1, 24, ",
                          "\"\\060\\060\\000\\000\", 1, 4, ", "\"\\000\\000\\000\\000\", 1, 32, "})
    EXPECT_NE(group.find(row), std::string::npos) << row << group;
}

TEST_F(ReleaseStampTest, ListAndVerifyShowTheStamp) {
  const std::string stamped = Build("kx.exe", FullStamp());
  const std::string plain = Build("plain.exe", {});
  const std::string stampLine =
      "stamp: product version 2.3.4.5, product name \"Acme Tool\", company \"Acme Ltd\", "
      "description \"Acme Tool Setup\", icon of 16, 32 and 256 pixels\n";
  for (const char* command : {"list", "verify"}) {
    const ProgramRun run = RunKxbuild({command, stamped});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The stamp line must follow the stub line directly.
    EXPECT_NE(run.output.find("stub: Calderion 6.0.1.0 (Norvelcast)\n" + stampLine),
              std::string::npos)
        << run.output;
    const ProgramRun unstamped = RunKxbuild({command, plain});
    EXPECT_NE(unstamped.output.find("stub: Calderion 6.0.1.0 (Norvelcast)\nstamp: none (the stub's "
                                    "own version information and icon)\n"),
              std::string::npos)
        << unstamped.output;
  }
  // A part of the stamp is that part alone.
  const ProgramRun icon = RunKxbuild({"list", Build("icon.exe", {"--icon", ToolFixture("release.ico")})});
  EXPECT_NE(icon.output.find("stamp: icon of 16, 32 and 256 pixels\n"), std::string::npos)
      << icon.output;
  const std::string version = Resources(Path("icon.exe")).at("version/1.");
  EXPECT_NE(version.find("VALUE \"ProductName\", \"Calderion\""), std::string::npos) << version;
  EXPECT_NE(version.find(" FILEVERSION 6, 0, 1, 0\n"), std::string::npos) << version;
}

TEST_F(ReleaseStampTest, TheSameStampGivesTheSameBytesAndNoStampChangesNothing) {
  const std::string first = ReadWholeFile(Build("first.exe", FullStamp()));
  // Two builds from the same inputs must match byte for byte.
  EXPECT_EQ(ReadWholeFile(Build("second.exe", FullStamp())), first);
  const std::string stub = ReadWholeFile(ToolFixture("stub.exe"));
  // Without a stamp, the installer begins with the stub's bytes unchanged.
  EXPECT_EQ(ReadWholeFile(Build("plain.exe", {})).compare(0, stub.size(), stub), 0);
}

// Text outside ASCII is written as the UTF-16 Windows reads.
TEST_F(ReleaseStampTest, NamesOfAnyScript) {
  const std::string version =
      Resources(Build("kx.exe", {"--company", "Società Ωμέγα", "--product-name", "Калдерион"}))
          .at("version/1.");
  // à is written in octal (\340); the Greek and Cyrillic letters, whose code points lie above
  // 0xFF, are written as \x escapes of four hex digits.
  EXPECT_NE(version.find("VALUE \"CompanyName\", L\"Societ\\340 \\x03a9\\x03bc\\x03ad\\x03b3\\x03b1\"\n"),
            std::string::npos)
      << version;
  EXPECT_NE(version.find("VALUE \"ProductName\", L\"\\x041a\\x0430\\x043b\\x0434\\x0435\\x0440\\x0438\\x043e"
                         "\\x043d\"\n"),
            std::string::npos)
      << version;
}

// The stamped installer signs, and verifies, as any other.
TEST_F(ReleaseStampTest, AStampedInstallerIsSignedAsBefore) {
  const std::string installer = Build("kx.exe", FullStamp());
  const std::string signed_ = Path("signed.exe");
  // Signs the installer with the test certificate and key.
  const ProgramRun sign =
      RunProgram({"osslsigncode", "sign", "-certs", ToolFixture("cert.pem"), "-key",
                  ToolFixture("key.pem"), "-in", installer, "-out", signed_});
  ASSERT_EQ(sign.exitCode, 0) << sign.output;
  const ProgramRun check = RunProgram({"osslsigncode", "verify", "-CAfile", ToolFixture("cert.pem"),
                                       "-in", signed_});
  EXPECT_NE(check.output.find("Signature verification: ok"), std::string::npos) << check.output;
  // Verification still passes with the signature added and still reads the stamp.
  const ProgramRun verify = RunKxbuild({"verify", signed_});
  EXPECT_EQ(verify.exitCode, 0) << verify.output;
  EXPECT_NE(verify.output.find("stamp: product version 2.3.4.5"), std::string::npos) << verify.output;
}

}  // namespace
}  // namespace kx::test
