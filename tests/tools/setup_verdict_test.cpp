// What the installer leaves at setup.exe, pack by pack, as build and verify
// judge it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/setup_verdict.h"

namespace kx::tools {
namespace {

PackContents Plain(const std::string& name, int64_t length = 10) { return {name, length, false, {}}; }
PackContents Tar(const std::string& name, std::vector<TarItem> items) {
  return {name, 4096, true, std::move(items)};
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
      {"in a tar pack", {Tar("bundle.str", {{"docs/", 0}, {"setup.exe", 5}})}, true, "bundle.str"},
      {"in a compressed tar, after ./", {Tar("setup.szt", {{"./", 0}, {"./Setup.exe", 5}})}, true,
       "setup.szt"},
      {"the last writer wins", {Tar("a.stz", {{"setup.exe", 5}}), Tar("b.sxt", {{"setup.exe", 7}})},
       true, "b.sxt"},
      // Every pack is copied before any tar is extracted.
      {"a tar overwrites a plain pack listed after it",
       {Tar("a.str", {{"setup.exe", 5}}), Plain("setup.exe", 0)}, true, "a.str"},
      {"none at all", {Plain("KX6.itz"), Tar("a.str", {{"docs/setup.exe", 5}})}, false,
       "no pack delivers setup.exe"},
      {"a single compressed file is no tar", {Plain("setup.sgz")}, false, "no pack delivers"},
      {"an empty plain pack", {Plain("setup.exe", 0)}, false, "would be an empty file"},
      {"a link entry: an empty file", {Tar("a.str", {{"setup.exe", 0}})}, false, "empty file"},
      {"a folder entry", {Tar("a.str", {{"setup.exe/", 0}})}, false, "would be a folder"},
      {"a folder made on the way to a file", {Tar("a.str", {{"setup.exe/x.txt", 3}})}, false,
       "would be a folder"},
      {"a file where a folder stands", {Tar("a.str", {{"setup.exe/", 0}, {"setup.exe", 5}})}, false,
       "cannot be written where a folder setup.exe stands"},
      {"a folder entry where the file stands changes nothing",
       {Plain("setup.exe"), Tar("a.str", {{"setup.exe/", 0}, {"setup.exe/x", 1}})}, true, "setup.exe"},
  };
  for (const auto& r : rows) {
    const SetupVerdict v = JudgeSetup(r.packs);
    EXPECT_EQ(v.starts, r.starts) << r.title << ": " << v.why;
    if (r.starts)
      EXPECT_EQ(v.from, r.from) << r.title;
    else
      EXPECT_NE(v.why.find(r.from), std::string::npos) << r.title << ": " << v.why;
  }
}

}  // namespace
}  // namespace kx::tools
