#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/install_driver.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
#include "tests/core/fake_host.h"
#include "tests/support/installer_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::Pack;
using test::PeImage;
using test::ReadWholeFile;
using test::ScratchDir;

// What the run had done when the window got to process its messages.
struct Round {
  std::string status;
  int32_t bar = -1;
  std::map<std::string, int64_t> files;  // work directory, relative path -> size

  bool Has(const std::string& name) const { return files.count(name) != 0; }
  int64_t Size(const std::string& name) const { return Has(name) ? files.at(name) : -1; }
};

void ListSizes(const std::string& dir, const std::string& prefix, std::map<std::string, int64_t>& out) {
  for (const DirEntry& e : ListDirectory(dir)) {
    const std::string path = dir + "\\" + e.name;
    if (e.isDirectory) {
      ListSizes(path, prefix + e.name + "\\", out);
      continue;
    }
    File f = File::OpenRead(path);
    out[prefix + e.name] = f.IsOpen() ? f.Size() : -1;
  }
}

class DriverProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateDirectories(work_)); }

  ScratchDir root_;
  std::string program_ = root_ / "KX6Setup.exe";
  std::string work_ = root_ / "KX2B7.tmp";
};

TEST_F(DriverProgressTest, OneBarRunsThroughTheWholeRunAndEveryLongStepProcessesMessages) {
  const std::string stz = ReadWholeFile(test::FixturePath("progress.stz"));
  const std::string tar = ReadWholeFile(test::FixturePath("progress.tar"));
  const std::string gz = ReadWholeFile(test::FixturePath("random.bin.gz"));
  const std::string installer = PeImage() + Pack("setup.stz\n", stz) + Pack("random.sgz\n", gz) +
                                Pack("parts.str\n", tar) + Pack("KX6\n", "last");
  test::WriteWholeFile(program_, installer);
  // At every round of messages: the status, the bar and the files in the
  // work directory. The clock moves 10 ms each time it is read, so rounds
  // come as the run's own blocks go by.
  test::FakeHost host;
  std::vector<Round> rounds;
  host.onMessages = [&] {
    Round r{host.statuses.empty() ? "" : host.statuses.back(),
            host.positions.empty() ? -1 : host.positions.back(), {}};
    ListSizes(work_, "", r.files);
    rounds.push_back(r);
  };
  TInstallDriver driver(host, TRunSettings{program_, {}, work_, false});
  driver.goSetup();
  ASSERT_TRUE(host.stops.empty()) << host.stops[0];
  ASSERT_EQ(host.started.size(), 1u);
  ASSERT_TRUE(FileExists(work_ + "\\setup.exe"));

  const std::string scanning = GetLangMsg(G_Lang_VerificaArchivio);
  // The copy's status stands through the expansion too.
  const std::string copying = GetLangMsg(G_Lang_EstrazioneFile);
  const std::string expanding = copying;
  const int64_t fullPart = 262144;
  auto partShort = [&](const Round& r) {
    for (int i = 1; i <= 4; ++i) {
      const int64_t size = r.Size("bin\\part" + std::to_string(i) + ".bin");
      if (size >= 0 && size < fullPart) return true;
    }
    return false;
  };
  // Each long step leaves its own trace in the work directory while it runs.
  struct Step {
    const char* name;
    std::function<bool(const Round&)> during;
  };
  const Step steps[] = {
      {"scan", [&](const Round& r) { return r.status == scanning && r.bar > 0; }},
      {"copy",
       [&](const Round& r) {
         return r.status == copying && r.Has("setup.stz") && r.Size("setup.stz") < int64_t(stz.size());
       }},
      {"gzip expansion of a compressed tar",
       [&](const Round& r) {
         return r.status == expanding && r.Has("setup.stz") && r.Has("setup.tar");
       }},
      {"extraction of the tar it gave",
       [&](const Round& r) {
         return r.status == expanding && !r.Has("setup.stz") && r.Has("setup.tar");
       }},
      {"gzip expansion of one file",
       [&](const Round& r) { return r.status == expanding && r.Has("random.sgz") && r.Has("random"); }},
      {"extraction of a tar pack",
       [&](const Round& r) {
         return r.status == expanding && r.Has("parts.str") && !r.Has("random.sgz") && partShort(r);
       }},
  };
  // And the bar rises within each of them, not only over the whole run.
  for (const Step& s : steps) {
    std::set<int32_t> bars;
    for (const Round& r : rounds)
      if (s.during(r)) bars.insert(r.bar);
    EXPECT_FALSE(bars.empty()) << "no messages processed during the " << s.name;
    EXPECT_GE(bars.size(), 3u) << "the bar stood still during the " << s.name;
  }

  // Starting the setup program is said once every pack is expanded, and
  // not before: from then on, only setup.exe is started.
  const std::string starting = GetLangMsg(G_Lang_AvvioSetup);
  const auto firstStarting = std::find_if(rounds.begin(), rounds.end(),
                                          [&](const Round& r) { return r.status == starting; });
  ASSERT_NE(firstStarting, rounds.end()) << "setup.exe was started without a word";
  for (auto r = firstStarting; r != rounds.end(); ++r) {
    EXPECT_EQ(r->status, starting);
    for (const char* consumed : {"setup.stz", "setup.tar", "random.sgz", "parts.str"})
      EXPECT_FALSE(r->Has(consumed)) << consumed << " still there when setup was said to start";
    EXPECT_TRUE(r->Has("setup.exe"));
  }
  const size_t lastStatus = host.events.size() - std::distance(
      host.events.rbegin(),
      std::find_if(host.events.rbegin(), host.events.rend(),
                   [](const std::string& e) { return e.rfind("status ", 0) == 0; }));
  const size_t start = std::find(host.events.begin(), host.events.end(), "start") - host.events.begin();
  EXPECT_LT(lastStatus, start) << "the last status was shown after setup.exe was started";
  EXPECT_EQ(host.events[lastStatus - 1], "status " + starting);

  // The bar never goes back, from the scan's start to the last pack, and ends full.
  EXPECT_EQ(host.progressMax, static_cast<int32_t>(installer.size()) - 7);
  ASSERT_FALSE(host.positions.empty());
  EXPECT_TRUE(std::is_sorted(host.positions.begin(), host.positions.end()));
  EXPECT_EQ(host.positions.back(), host.progressMax);
  EXPECT_LT(host.positions.front(), host.progressMax / 10);
  const std::set<int32_t> distinct(host.positions.begin(), host.positions.end());
  EXPECT_GE(distinct.size(), 50u);
  for (size_t i = 1; i < rounds.size(); ++i)
    EXPECT_LE(rounds[i - 1].bar, rounds[i].bar) << "round " << i;
}

}  // namespace
}  // namespace kx
