// What the installer leaves at setup.exe, pack by pack, as build and verify
// judge it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/installer_image.h"
#include "tools/setup_verdict.h"

namespace kx::tools {
namespace {

// Files start as a 32-bit program does unless a row says otherwise.
const std::string kProgram = test::PeImage();

// An empty pack gets no head, since it has no first bytes to judge.
PackContents Plain(const std::string& name, int64_t length = 10, const std::string& head = kProgram) {
  // False and an empty item list mark a plain pack; only Tar fills in items.
  return {name, length, false, {}, length > 0 ? head : ""};
}
PackContents Tar(const std::string& name, std::vector<TarItem> items) {
  // Entries that hold data but give no head start as a 32-bit program; entries of size 0 keep an
  // empty head.
  for (TarItem& item : items)
    if (item.dataSize > 0 && item.head.empty()) item.head = kProgram;
  // A tar pack's own length and head are fixed; only its items reach the verdict.
  return {name, 4096, true, std::move(items), ""};
}

TEST(SetupVerdictTest, SaysWhatTheInstallerWouldDo) {
  const struct {
    const char* title;
    std::vector<PackContents> packs;
    bool starts;
    const char* from;  // starts: the pack that leaves setup.exe; else part of why
  } rows[] = {
      {"a plain pack", {Plain("KX6.itz"), Plain("setup.exe")}, true, "setup.exe"},
      {"in another letter case", {Plain("SETUP.EXE")}, true, "SETUP.EXE"},
      {"through the work directory itself", {Plain(".\\setup.exe")}, true, ".\\setup.exe"},
      {"in a tar pack", {Tar("bundle.str", {{"docs/", 0, ""}, {"setup.exe", 5, ""}})}, true,
       "bundle.str"},
      {"in a compressed tar, after ./", {Tar("setup.szt", {{"./", 0, ""}, {"./Setup.exe", 5, ""}})},
       true, "setup.szt"},
      {"the last writer wins",
       {Tar("a.stz", {{"setup.exe", 5, ""}}), Tar("b.sxt", {{"setup.exe", 7, ""}})}, true, "b.sxt"},
      // Every pack is copied before any tar is extracted.
      {"a tar overwrites a plain pack listed after it",
       {Tar("a.str", {{"setup.exe", 5, ""}}), Plain("setup.exe", 0)}, true, "a.str"},
      {"none at all", {Plain("KX6.itz"), Tar("a.str", {{"docs/setup.exe", 5, ""}})}, false,
       "no pack delivers setup.exe"},
      {"a single compressed file is no tar", {Plain("setup.sgz")}, false, "no pack delivers"},
      {"an empty plain pack", {Plain("setup.exe", 0)}, false, "would be an empty file"},
      {"a link entry: an empty file", {Tar("a.str", {{"setup.exe", 0, ""}})}, false, "empty file"},
      {"a folder entry", {Tar("a.str", {{"setup.exe/", 0, ""}})}, false, "would be a folder"},
      {"a folder made on the way to a file", {Tar("a.str", {{"setup.exe/x.txt", 3, ""}})}, false,
       "would be a folder"},
      {"a file where a folder stands",
       {Tar("a.str", {{"setup.exe/", 0, ""}, {"setup.exe", 5, ""}})}, false,
       "cannot be written where a folder setup.exe stands"},
      {"a folder entry where the file stands changes nothing",
       {Plain("setup.exe"), Tar("a.str", {{"setup.exe/", 0, ""}, {"setup.exe/x", 1, ""}})}, true,
       "setup.exe"},
      // What stands there must be a program the installer can start.
      {"a plain pack of text", {Plain("setup.exe", 20, "no program at all\r\n")}, false,
       "setup.exe from setup.exe is no program the installer can start: it is text (\"no program "
       "at all  \")"},
      {"a tar entry of text",
       {Tar("app.szt", {{"./setup.exe", 9, "#!/bin/sh"}})}, false,
       "setup.exe from app.szt is no program the installer can start: it is a script "
       "(\"#!/bin/sh\")"},
      {"the last writer decides",
       {Plain("setup.exe"), Tar("a.str", {{"setup.exe", 9, "#!/bin/sh"}})}, false,
       "setup.exe from a.str is no program"},
  };
  for (const auto& r : rows) {
    // The packs are judged in the order given, as the installer would write them.
    const SetupVerdict v = JudgeSetup(r.packs);
    EXPECT_EQ(v.starts, r.starts) << r.title << ": " << v.why;
    // A start is checked through the pack that leaves setup.exe; a refusal through a piece of its
    // reason.
    if (r.starts)
      EXPECT_EQ(v.from, r.from) << r.title;
    else
      EXPECT_NE(v.why.find(r.from), std::string::npos) << r.title << ": " << v.why;
    // No row here warns, because every program head is the default 32-bit one.
    EXPECT_EQ(v.warning, "") << r.title;
  }
}

// The first bytes of setup.exe: the headers of a program for the
// installer's machine, 32-bit x86; a 64-bit one starts with a warning.
TEST(SetupVerdictTest, SetupMustBeAProgramTheInstallerCanStart) {
  // A program head with the given machine, characteristics and optional-header magic.
  const auto image = [](uint16_t machine, uint16_t characteristics, uint16_t magic) {
    test::PeOptions o;
    o.machine = machine;
    o.characteristics = characteristics;
    o.magic = magic;
    return test::PeImage(o);
  };
  std::string farPe = test::PeImage();
  // The PE header's offset sits at 0x3C, little-endian, so these two bytes make it 0x7F00.
  farPe[0x3C] = '\x00';
  farPe[0x3D] = '\x7F';  // past the bytes there are
  // In the rows: 0x14C, 0x8664, 0xAA64 and 0x1C4 are the x86, x64, ARM64 and 32-bit ARM machines.
  // 0x0102 and 0x0022 mark a runnable image, 0x2102 adds the DLL flag, and 0x0100 lacks the
  // runnable flag. 0x10B and 0x20B are the 32-bit and 64-bit header magics.
  const struct {
    const char* title;
    std::string head;
    bool starts;
    const char* says;  // the reason, or the warning (empty: none)
  } rows[] = {
      {"32-bit x86", image(0x14C, 0x0102, 0x10B), true, ""},
      {"64-bit x64", image(0x8664, 0x0022, 0x20B), true,
       "setup.exe from setup.exe is a 64-bit x64 program: 32-bit Windows cannot run it, as it "
       "runs the installer"},
      {"64-bit ARM64", image(0xAA64, 0x0022, 0x20B), true,
       "setup.exe from setup.exe is a 64-bit ARM64 program: 32-bit Windows cannot run it, as it "
       "runs the installer"},
      {"32-bit ARM", image(0x1C4, 0x0102, 0x10B), false,
       "it is a program for 32-bit ARM, not for x86 or x64"},
      {"a DLL", image(0x14C, 0x2102, 0x10B), false, "it is a DLL, not a program"},
      {"an object file", image(0x14C, 0x0100, 0x10B), false,
       "it is not marked as a program that can run (an object file?)"},
      {"x86 with a 64-bit header", image(0x14C, 0x0102, 0x20B), false,
       "it is a program whose optional header (magic 0x020B) does not match its machine"},
      {"MZ alone", "MZ" + std::string(100, '\0'), false,
       "it is an MS-DOS program: its \"MZ\" header leads to no \"PE\" header"},
      {"MZ cut short", "MZ", false, "it is cut short inside its \"MZ\" header"},
      {"PE header past the end", farPe, false, "leads to no \"PE\" header"},
      {"a Linux program", "\x7F" "ELF\x01\x01\x01" + std::string(60, '\0'), false,
       "it is a Linux program (ELF)"},
      {"an MSI package", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), false,
       "it is an MSI package or another compound document"},
      {"a zip archive", "PK\x03\x04rest", false, "it is a zip archive"},
      {"binary data", std::string("\x01\x02\x03\x04", 4), false, "it is data that is no program"},
  };
  for (const auto& r : rows) {
    // Each head is the whole first part of a single 4096-byte plain pack named setup.exe.
    const SetupVerdict v = JudgeSetup({Plain("setup.exe", 4096, r.head)});
    EXPECT_EQ(v.starts, r.starts) << r.title << ": " << v.why;
    // Rows that start are checked through their warning, the others through their reason.
    EXPECT_NE((r.starts ? v.warning : v.why).find(r.says), std::string::npos)
        << r.title << ": " << v.why << v.warning;
    // find("") always matches, so rows that start with no expected warning need this separate
    // check that the warning is empty.
    if (r.starts && !*r.says) {
      EXPECT_EQ(v.warning, "") << r.title;
    }
  }
}

}  // namespace
}  // namespace kx::tools
