#include <gtest/gtest.h>

#include "platform/safe_path.h"

namespace kx {
namespace {

struct NameCase {
  const char* name;
  bool safe;
};

class SafeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeNameTest, DecidesWhetherTheNameStaysBelowItsDirectory) {
  EXPECT_EQ(IsSafeRelativeName(GetParam().name), GetParam().safe) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, SafeNameTest,
    ::testing::Values(
        NameCase{"setup.exe", true}, NameCase{"alpha.stz", true}, NameCase{"docs\\a.txt", true},
        NameCase{"docs/a.txt", true}, NameCase{"docs/", true}, NameCase{".\\", true},
        NameCase{"./", true}, NameCase{"./name", true}, NameCase{"a\\.\\b", true},
        NameCase{"KX6", true}, NameCase{"", false}, NameCase{"..", false},
        NameCase{"..\\x", false}, NameCase{"../x", false}, NameCase{"a/../../x", false},
        NameCase{"a/..", false}, NameCase{"\\x", false}, NameCase{"/abs", false},
        NameCase{"\\\\server\\share\\x", false}, NameCase{"\\\\?\\C:\\x", false},
        NameCase{"C:\\x", false}, NameCase{"C:x", false}, NameCase{"C:../x", false},
        NameCase{":../x", false}, NameCase{"setup.exe.", false}, NameCase{"setup.exe ", false},
        NameCase{"dir./x", false}, NameCase{"CON", false}, NameCase{"nul", false},
        NameCase{"COM1", false}, NameCase{"aux.txt", false}, NameCase{"lpt9.log", false},
        NameCase{"sub\\PRN", false}, NameCase{"CONOUT$", false}, NameCase{"console.txt", true},
        NameCase{"COM10", true}, NameCase{"a\x01" "b", false}, NameCase{"a\tb", false},
        NameCase{"a\x7f", false}, NameCase{"a*b", false}, NameCase{"a?b", false},
        NameCase{"a|b", false}, NameCase{"a<b", false}, NameCase{"a\"b", false},
        NameCase{"a//b", false}, NameCase{"caf\xc3\xa9.txt", true},
        NameCase{"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e/\xe8\xaa\xac\xe6\x98\x8e.txt", true}));

// Names are UTF-8; anything else is refused before the other rules run, so
// an overlong form cannot pass as the "." or "/" it decodes to.
INSTANTIATE_TEST_SUITE_P(
    NotUtf8, SafeNameTest,
    ::testing::Values(
        NameCase{"caf\xe9.txt", false},            // Windows-1252, not converted
        NameCase{"\xc0\xae\xc0\xae/x", false},     // overlong ".."
        NameCase{"a\xc0\xafx", false},             // overlong "/"
        NameCase{"\xe0\x80\xae\xe0\x80\xae\\x", false},  // overlong ".." in three bytes
        NameCase{"\xed\xa0\x80.txt", false},       // a surrogate
        NameCase{"\xf4\x90\x80\x80", false},       // past U+10FFFF
        NameCase{"\xe6\x97.txt", false},           // cut short
        NameCase{"\xa9.txt", false},                // a lone continuation byte
        NameCase{"\xf0\x9f\x98\x80.txt", true}));  // four bytes, two UTF-16 units

// Every reserved device name, in any case, with an extension, with blanks
// before the first dot, and the superscript-digit ports of Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    DeviceNames, SafeNameTest,
    ::testing::Values(
        NameCase{"CON .txt", false}, NameCase{"con  .log", false}, NameCase{"Aux .a.b", false},
        NameCase{"NUL .", false}, NameCase{"prn", false}, NameCase{"COM0", false},
        NameCase{"com5.dat", false}, NameCase{"LPT0.txt", false}, NameCase{"lPt7 .x", false},
        NameCase{"COM\xb9", false}, NameCase{"com\xb2.txt", false}, NameCase{"LPT\xb3", false},
        NameCase{"lpt\xb9 .log", false}, NameCase{"sub\\CON .txt", false},
        NameCase{"docs/nul.tar/", false}, NameCase{"COM\xc2\xb4", true},
        NameCase{"LPT\xc2\xbc", true}, NameCase{"COM\xc2\xb9" "0", true},
        NameCase{"COM\xc3\xb9", true}, NameCase{"CONX.txt", true}, NameCase{"C ON.txt", true},
        NameCase{" CON", true}, NameCase{"AUXILIARY", true}, NameCase{"a.CON", true},
        NameCase{"LPT", true}, NameCase{"COMA", true},
        // The superscript ports in UTF-8, as names are inside the program.
        NameCase{"COM\xc2\xb9", false}, NameCase{"com\xc2\xb2.txt", false},
        NameCase{"LPT\xc2\xb3", false}, NameCase{"lpt\xc2\xb9 .log", false},
        NameCase{"sub/Com\xc2\xb3.x/", false}));

// A name in the form NTFS gives a long name as its second, short name could
// open another entry's file.
INSTANTIATE_TEST_SUITE_P(
    ShortNameAliases, SafeNameTest,
    ::testing::Values(
        NameCase{"PROGRA~1", false}, NameCase{"progra~1/x.txt", false},
        NameCase{"NAME~1.EXT", false}, NameCase{"sub/LONGN~12.TXT", false},
        NameCase{"AB12~1.J", false}, NameCase{"a~1.tx", false}, NameCase{"A~123456.X", false},
        NameCase{"docs/READ~9/", false},
        NameCase{"PROGRAM~1", true}, NameCase{"NAME~1.TEXT", true}, NameCase{"NAME~.EXT", true},
        NameCase{"NAME~1A.EXT", true}, NameCase{"a.b~1", true}, NameCase{"NA~1.b.c", true},
        NameCase{"~1~x.txt", true}, NameCase{"~$file.docx", true}, NameCase{"file~", true}));

TEST(DeviceNameTest, KnowsTheSuperscriptPortsInBothEncodings) {
  const std::pair<const char*, bool> rows[] = {
      {"COM\xb9", true},          {"LPT\xb2.txt", true},    {"com\xb3 .x", true},
      {"COM\xc2\xb9", true},      {"lpt\xc2\xb2.txt", true}, {"COM\xc2\xb3 .x", true},
      {"COM\xc2\xb4", false},     {"COM\xc2", false},        {"COM\xc2\xb9\xc2\xb9", false},
      {"COM\xb9\xb9", false},     {"COM1", true},            {"COM", false}};
  for (const auto& [name, device] : rows) EXPECT_EQ(IsDeviceName(name), device) << name;
}

TEST(UnsafeNameReasonTest, SaysWhyANameIsRefused) {
  const std::pair<const char*, const char*> rows[] = {
      {"", "empty"},
      {"\\x", "absolute"},
      {"a/../../x", "\"..\""},
      {"a//b", "two delimiters"},
      {"a|b", "a|b"},
      {"setup.exe.", "ends in a dot or blank"},
      {"docs/COM\xc2\xb9.txt", "device name"},
      {"caf\xe9.txt", "not valid UTF-8"},
      {"\xc0\xae\xc0\xae/x", "not valid UTF-8"},
      {"docs/COM\xb9.txt", "not valid UTF-8"},
      {"PROGRA~1/x", "short (8.3) name"},
  };
  for (const auto& [name, words] : rows) {
    const std::string reason = UnsafeNameReason(name);
    EXPECT_NE(reason.find(words), std::string::npos) << name << ": " << reason;
  }
  EXPECT_EQ(UnsafeNameReason("docs/a.txt"), "");
  EXPECT_NE(UnsafeNameReason(std::string(256, 'a')).find("longer than 255 UTF-16 units"),
            std::string::npos);
}

std::string Repeated(const std::string& unit, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// Windows takes paths of any length (in the long form) and components of at
// most 255 UTF-16 units, counted in units, not bytes.
TEST(SafeJoinTest, RefusesOnlyWhatWindowsCannotHold) {
  const std::string base = "C:\\users\\root\\Temp\\KX1F3.tmp";
  const std::string e = "\xc3\xa9";              // one unit, two bytes
  const std::string face = "\xf0\x9f\x98\x80";  // two units, four bytes
  const std::pair<std::string, bool> rows[] = {
      {Repeated("deep/", 200) + "file.txt", true},  // a path of over 1000 characters
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},
      {Repeated(e, 255), true},  // 510 bytes
      {Repeated(e, 256), false},
      {Repeated(face, 127) + "a", true},  // 255 units in 509 bytes
      {Repeated(face, 128), false},       // 256 units
      {"docs/" + std::string(256, 'a') + "/x", false},
      {"..\\x", false},
  };
  for (const auto& [name, safe] : rows)
    EXPECT_EQ(IsSafeJoin(base, name), safe) << name.size() << " bytes: " << name.substr(0, 40);
}

}  // namespace
}  // namespace kx
