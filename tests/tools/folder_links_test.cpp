// Links in a source folder, where the system cannot report them itself: on
// Windows MinGW's C++ library takes every reparse point (a symbolic link, a
// junction) for what it leads to, and Wine makes none. A probe stands in the
// links; where they lead is the system's own answer (GetFinalPathNameByHandle
// on Windows), and the builder's rules are those of its Linux build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/error.h"
#include "platform/link_probe.h"
#include "tests/support/test_support.h"
#include "tools/tar_writer.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;
using tools::CollectTarEntries;
using tools::TarEntry;

std::string Text(const fs::path& p) {
  const auto u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

// Paths named here are links leading to the path given; every other path is
// what the system says it is.
class StandInLinks : public LinkProbe {
 public:
  void Add(const fs::path& link, const fs::path& target) { links_[Text(link)] = Text(target); }
  bool IsLink(const std::string& path) const override {
    return links_.count(path) != 0 || LinkProbe::IsLink(path);
  }
  std::string FinalPath(const std::string& path) const override {
    const auto link = links_.find(path);
    return LinkProbe::FinalPath(link == links_.end() ? path : link->second);
  }

 private:
  std::map<std::string, std::string> links_;
};

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class FolderLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write(root_ / "tool" / "cli.js", "#!cli");
    Write(root_ / "lib" / "a.txt", "a");
    Write(outside_ / "secret.txt", "secret");
  }
  // The refusal's text, or "" when the folder is taken.
  std::string Collect() const {
    try {
      CollectTarEntries(root_, links_);
      return "";
    } catch (const Error& e) {
      return e.what();
    }
  }
  ScratchDir dir_;
  fs::path root_ = fs::u8path(dir_.path()) / "app";
  fs::path outside_ = fs::u8path(dir_.path()) / "elsewhere";
  StandInLinks links_;
};

TEST_F(FolderLinksTest, APlainFolderHasNoLinks) {
  for (const fs::path& p : {root_, root_ / "tool", root_ / "tool" / "cli.js"})
    EXPECT_FALSE(SystemLinks().IsLink(Text(p))) << p;
  EXPECT_EQ(Collect(), "");
}

TEST_F(FolderLinksTest, ALinkToAFileInsideIsStoredAsItsBytes) {
  Write(root_ / "copy.js", "#!cli");  // what reading the link gives
  links_.Add(root_ / "copy.js", root_ / "tool" / "cli.js");
  const std::vector<TarEntry> entries = CollectTarEntries(root_, links_);
  bool stored = false;
  for (const TarEntry& e : entries)
    if (e.name == "./copy.js") stored = !e.isDirectory && e.size == 5;
  EXPECT_TRUE(stored);
}

TEST_F(FolderLinksTest, EveryOtherLinkIsRefusedByName) {
  const struct {
    const char* title;
    const char* link;
    fs::path target;
    bool folder;  // a junction or a link to a folder
    const char* reason;
  } rows[] = {
      {"a junction to a folder inside", "lib2", root_ / "lib", true, "not a plain file"},
      {"a junction to a folder outside", "ext", outside_, true, "outside the folder"},
      {"a link to a file outside", "secret.txt", outside_ / "secret.txt", false, "outside the folder"},
      {"a link leading nowhere", "gone.exe", outside_ / "missing.exe", false, "leads nowhere"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.title);
    const fs::path link = root_ / r.link;
    if (r.folder)
      fs::create_directories(link / "inner");
    else
      Write(link, "stand-in");
    StandInLinks links;
    links.Add(link, r.target);
    links_ = links;
    const std::string refused = Collect();
    EXPECT_NE(refused.find(r.link), std::string::npos) << refused;
    EXPECT_NE(refused.find(r.reason), std::string::npos) << refused;
    fs::remove_all(link);
  }
}

}  // namespace
}  // namespace kx::test
