#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/pack_table.h"
#include "tests/support/installer_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::EndMarker;
using test::Pack;
using test::PeImage;
using test::ScratchDir;
using test::StartMarker;

// An installer written to a scratch folder, open for reading.
class ScanFixture : public ::testing::Test {
 protected:
  void Load(const std::string& bytes) {
    bytes_ = bytes;
    test::WriteWholeFile(dir_ / "installer.exe", bytes);
    file_ = File::OpenRead(dir_ / "installer.exe");
    ASSERT_TRUE(file_.IsOpen());
  }
  int32_t Build() {
    const int64_t end = LocatePayloadEnd(file_);
    file_.Seek(0, SeekOrigin::Begin);
    scan_ = PackScan();
    return BuildPackTable(file_, end, scan_);
  }
  std::string Data(const TExtraPack& p) const {
    return bytes_.substr(static_cast<size_t>(p.DataStart), static_cast<size_t>(PackLength(p)));
  }

  ScratchDir dir_;
  std::string bytes_;
  File file_;
  PackScan scan_;
};

TEST_F(ScanFixture, WorkedExampleWithAndWithoutEndMarkerBetweenPacks) {
  for (bool endMarker : {true, false}) {
    // The first start marker at offset 1000, as in the format's worked example.
    Load(PeImage({224, 0x10B, 16, 1000}) + Pack("a.txt\n", "12345", endMarker) +
         Pack("b.txt\n", "xyz"));
    ASSERT_EQ(Build(), 2);
    const TExtraPack& a = scan_.table[0];
    EXPECT_EQ(a.Name, "a.txt");
    EXPECT_EQ(a.DataStart, 1016);
    EXPECT_EQ(a.DataEnd, 1022);
    EXPECT_EQ(PackLength(a), 5);
    EXPECT_EQ(Data(scan_.table[1]), "xyz");
    EXPECT_EQ(scan_.table[1].DataEnd, static_cast<int32_t>(bytes_.size()) - 6);
  }
}

TEST_F(ScanFixture, FindsMarkersAcrossWindowBoundariesAndInTheLastShortWindow) {
  // The scan for the second pack starts at the first pack's data; its
  // windows are 4096 bytes long and each starts 8 bytes before the end of
  // the one before: at s, s + 4088, s + 8176. Put the second start marker
  // (9 bytes) at every offset around the first two window ends, so that it
  // lies wholly in a window, straddles its end, or starts the next one.
  const std::string head = PeImage() + Pack("first.bin\n", "", false);
  const int s = static_cast<int>(head.size());
  for (int end : {s + 4096, s + 4088 + 4096}) {
    for (int at = end - 10; at <= end + 1; ++at) {
      const std::string data(static_cast<size_t>(at - s), 'd');
      Load(head + data + Pack("second.bin\n", "tail"));
      std::vector<int32_t> windows{s};  // where each window of the scan started
      const int32_t payloadEnd = LocatePayloadEnd(file_);
      file_.Seek(0, SeekOrigin::Begin);
      scan_ = PackScan();
      scan_.progress = [&](int32_t p) { windows.push_back(p); };
      ASSERT_EQ(BuildPackTable(file_, payloadEnd, scan_), 2) << at;
      EXPECT_EQ(scan_.table[0].DataStart, s) << at;
      EXPECT_EQ(scan_.table[1].DataStart, at + 10 + 11) << at;
      EXPECT_EQ(Data(scan_.table[0]), data) << at;
      EXPECT_EQ(Data(scan_.table[1]), "tail") << at;
      // A marker that straddles a window's end was really cut by it.
      const bool straddles = at < end && at + 9 > end;
      const bool cut = std::any_of(windows.begin(), windows.end(), [&](int32_t w) {
        return w + 4096 == end && at < w + 4096 && at + 9 > w + 4096;
      });
      EXPECT_EQ(cut, straddles) << at;
    }
  }
  // And the last, short window: a marker in it is found, then the scan ends.
  Load(head + std::string(100, 'd') + Pack("second.bin\n", "tail"));
  ASSERT_EQ(Build(), 2);
  EXPECT_EQ(Data(scan_.table[1]), "tail");
}

TEST_F(ScanFixture, NameLinesAreTrimmedOfBlanksAndControlBytes) {
  Load(PeImage() + Pack("  alpha.stz\r\n", "abc") + Pack("\tb.txt \n", ""));
  ASSERT_EQ(Build(), 2);
  EXPECT_EQ(scan_.table[0].Name, "alpha.stz");
  EXPECT_EQ(scan_.table[1].Name, "b.txt");
  EXPECT_EQ(PackLength(scan_.table[1]), 0);
}

TEST_F(ScanFixture, EndMarkerInsidePackDataIsData) {
  const std::string data = "x" + EndMarker() + "y";
  Load(PeImage() + Pack("a.bin\n", data) + Pack("b.bin\n", EndMarker() + "z"));
  ASSERT_EQ(Build(), 2);
  EXPECT_EQ(Data(scan_.table[0]), data);
  EXPECT_EQ(Data(scan_.table[1]), EndMarker() + "z");
}

TEST_F(ScanFixture, EndMarkerWithoutPacksGivesAnEmptyTable) {
  Load(PeImage() + EndMarker());
  EXPECT_EQ(Build(), 0);
  EXPECT_TRUE(scan_.table.empty());
}

TEST_F(ScanFixture, ReportsProgressWithRisingScanPositions) {
  Load(PeImage() + Pack("big.bin\n", std::string(20000, 'b')));
  std::vector<int32_t> seen;
  const int32_t end = LocatePayloadEnd(file_);
  file_.Seek(0, SeekOrigin::Begin);
  scan_.progress = [&](int32_t p) { seen.push_back(p); };
  ASSERT_EQ(BuildPackTable(file_, end, scan_), 1);
  ASSERT_GE(seen.size(), 4u);
  // The first window starts at the pack's data, the next 8 bytes short of its end.
  EXPECT_EQ(seen[0], scan_.table[0].DataStart + 4096 - 8);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i] - seen[i - 1], 4096 - 8);
}

// Payloads the table builder must refuse, whatever else they hold.
struct DamagedCase {
  const char* what;
  std::string payload;
};

std::string ManyPacks(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += Pack("p" + std::to_string(i) + "\n", "data");
  return s;
}

class DamagedPayloadTest : public ScanFixture, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPayloadTest, IsRefused) {
  Load(PeImage() + GetParam().payload);
  EXPECT_EQ(Build(), kDamagedPayload) << GetParam().what;
  EXPECT_LE(scan_.table.size(), static_cast<size_t>(kMaxPacks));
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, DamagedPayloadTest,
    ::testing::Values(
        DamagedCase{"51 packs", ManyPacks(51)},
        DamagedCase{"name line without LF", StartMarker() + "@no-line-feed" + EndMarker()},
        DamagedCase{"empty name", Pack("  \r\n", "x")},
        DamagedCase{"control byte", Pack("a\x01" "b\n", "x")},
        // The name line runs into the final end marker: negative length.
        DamagedCase{"cut inside the name", StartMarker() + "@abc" + EndMarker() + "\n"}));

// Names that would leave the work directory, or alias a file in it.
class HostilePackNameTest : public ScanFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(HostilePackNameTest, MakesThePayloadDamaged) {
  Load(PeImage() + Pack("setup.exe\n", "MZ") + Pack(GetParam() + "\n", "evil"));
  EXPECT_EQ(Build(), kDamagedPayload) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostilePackNameTest,
    ::testing::Values("..\\x", "../x", "a/../../x", ".:./x", ":../x", "C:\\x", "C:x", "C:../x",
                      "\\\\server\\share\\x", "\\\\?\\C:\\x", "/abs", "\\abs", "setup.exe.",
                      "setup.exe. .", "CON", "NUL", "COM1", "aux.txt", "lpt1.exe", std::string(300, 'n'),
                      "a\x01" "b", "tab\there", "a*b", "sub\\..\\..\\x"));

TEST(DamagedPayloadLimits, FiftyPacksAreAccepted) {
  ScratchDir dir;
  test::WriteWholeFile(dir / "i.exe", PeImage() + ManyPacks(50));
  File f = File::OpenRead(dir / "i.exe");
  const int32_t end = LocatePayloadEnd(f);
  f.Seek(0, SeekOrigin::Begin);
  PackScan scan;
  EXPECT_EQ(BuildPackTable(f, end, scan), 50);
}

TEST_F(ScanFixture, StartMarkerAfterTheFinalEndMarkerMakesThePayloadDamaged) {
  // A pack hidden in the certificate table of a signed file is never extracted.
  std::string file = PeImage() + Pack("setup.exe\n", "good");
  file.append(1, '\0');
  test::SetCertificateOffset(file, static_cast<int32_t>(file.size()));
  file += Pack("setup.exe\n", "evil");
  Load(file);
  const size_t goodEnd = PeImage().size() + Pack("setup.exe\n", "good").size() - 7;
  EXPECT_EQ(LocatePayloadEnd(file_), static_cast<int32_t>(goodEnd));
  EXPECT_EQ(Build(), kDamagedPayload);
}

class CopyFixture : public ScanFixture {};

TEST_F(CopyFixture, CopiesEveryPackByteForByte) {
  std::string big(10000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  Load(PeImage() + Pack("big.bin\n", big) + Pack("empty.txt\n", "") + Pack("last\n", "end"));
  ASSERT_EQ(Build(), 3);
  ScratchDir work;
  for (const TExtraPack& p : scan_.table) CopyPackToWorkDir(p, file_, work.path());
  EXPECT_EQ(test::ReadWholeFile(work / "big.bin"), big);
  EXPECT_EQ(test::ReadWholeFile(work / "empty.txt"), "");
  EXPECT_EQ(test::ReadWholeFile(work / "last"), "end");
  EXPECT_EQ(test::ListTree(work.path()), "big.bin\nempty.txt\nlast\n");
}

TEST_F(CopyFixture, ReplacesAnExistingFileAndAcceptsATrailingDelimiter) {
  Load(PeImage() + Pack("a.txt\n", "new"));
  ASSERT_EQ(Build(), 1);
  ScratchDir work;
  test::WriteWholeFile(work / "a.txt", "old and longer");
  CopyPackToWorkDir(scan_.table[0], file_, work.path() + "\\");
  EXPECT_EQ(test::ReadWholeFile(work / "a.txt"), "new");
}

TEST_F(CopyFixture, RaisesWhenTheTargetCannotBeCreated) {
  Load(PeImage() + Pack("a.txt\n", "x"));
  ASSERT_EQ(Build(), 1);
  ScratchDir work;
  try {
    CopyPackToWorkDir(scan_.table[0], file_, work / "missing");
    FAIL() << "no error raised";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("a.txt"), std::string::npos) << e.what();
  }
}

TEST_F(CopyFixture, RaisesWhenThePackIsCutShort) {
  Load(PeImage() + Pack("a.txt\n", "0123456789"));
  ASSERT_EQ(Build(), 1);
  TExtraPack longer = scan_.table[0];
  longer.DataEnd += 100;  // as if the download had been cut inside the pack
  ScratchDir work;
  EXPECT_THROW(CopyPackToWorkDir(longer, file_, work.path()), DamagedData);
  EXPECT_EQ(test::ListTree(work.path()), "") << "a cut pack left a short file";
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// An installer past 2 GiB, its first pack mostly a hole in a sparse file:
// the second pack starts and the payload ends beyond any 32-bit offset.
TEST(LargeInstallerTest, PacksPastTwoGibAreFoundAndReadWhole) {
  const int64_t hole = (int64_t{1} << 31) + 4096;
  const std::string head = test::PeImage() + test::StartMarker() + "@big.bin\n" + "head";
  const std::string tail = "tail" + test::EndMarker() + test::Pack("after.txt\n", "after");
  test::ScratchDir dir;
  {
    File out = File::Create(dir / "big.exe");
    ASSERT_TRUE(out.IsOpen());
    ASSERT_TRUE(out.Write(head.data(), static_cast<int32_t>(head.size())));
    ASSERT_EQ(out.Seek(static_cast<int64_t>(head.size()) + hole, SeekOrigin::Begin),
              static_cast<int64_t>(head.size()) + hole);
    ASSERT_TRUE(out.Write(tail.data(), static_cast<int32_t>(tail.size())));
    ASSERT_TRUE(out.Close());
  }
  File file = File::OpenRead(dir / "big.exe");
  const int64_t end = LocatePayloadEnd(file);
  const int64_t size = static_cast<int64_t>(head.size() + tail.size()) + hole;
  ASSERT_EQ(end, size - static_cast<int64_t>(test::EndMarker().size()));
  file.Seek(0, SeekOrigin::Begin);
  PackScan scan;
  ASSERT_EQ(BuildPackTable(file, end, scan), 2);
  EXPECT_EQ(PackLength(scan.table[0]), 4 + hole + 4);
  EXPECT_GT(scan.table[1].DataStart, int64_t{1} << 31);

  // The big pack's data: head, a hole of zeros, tail, with rising offsets.
  int64_t expected = 0;
  bool zeros = true;
  std::string ends;
  ASSERT_EQ(ReadPackData(scan.table[0], file, 1 << 20,
                         [&](int64_t at, const char* data, int32_t count) {
                           if (at != expected) zeros = false;
                           expected = at + count;
                           const int64_t last = 4 + hole;
                           for (int32_t i = 0; i < count; ++i) {
                             const int64_t p = at + i;
                             if (p < 4 || p >= last) ends += data[i];
                             else if (data[i] != 0) zeros = false;
                           }
                         }),
            PackRead::kWhole);
  EXPECT_EQ(expected, PackLength(scan.table[0]));
  EXPECT_TRUE(zeros);
  EXPECT_EQ(ends, "headtail");

  ScratchDir work;
  CopyPackToWorkDir(scan.table[1], file, work.path());
  EXPECT_EQ(test::ReadWholeFile(work / "after.txt"), "after");
}

}  // namespace
}  // namespace kx
