// Writes that stop half-way, as on a full disk: each is an error, and no
// short file is left behind to look whole. A file-size limit on this process
// plays the full disk (a write past it fails with EFBIG).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <utility>

#include "archive/gunzip.h"
#include "archive/untar.h"
#include "archive/unxz.h"
#include "archive/unzstd.h"
#include "core/pack_table.h"
#include "tests/support/installer_image.h"
#include "tests/support/tar_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ListTree;
using test::ReadWholeFile;
using test::ScratchDir;

constexpr rlim_t kLimit = 64 * 1024;

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // or the signal would end the test run
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

std::string Pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 31 + i / 251);
  return s;
}

// The message names the file and a reason, not a success.
void ExpectWriteError(const Error& e, const std::string& name) {
  const std::string what = e.what();
  EXPECT_EQ(dynamic_cast<const DamagedData*>(&e), nullptr) << "not the download's fault: " << what;
  EXPECT_NE(what.find(name), std::string::npos) << what;
  EXPECT_EQ(what.find("Success"), std::string::npos) << what;
}

TEST(ShortWriteTest, PackCopyRaisesAndLeavesNoShortFile) {
  ScratchDir dir, work;
  const std::string big = Pattern(3 * kLimit);
  test::WriteWholeFile(dir / "installer.exe",
                       test::PeImage() + test::Pack("small.txt\n", "small") + test::Pack("big.bin\n", big));
  File file = File::OpenRead(dir / "installer.exe");
  PackScan scan;
  const int32_t end = LocatePayloadEnd(file);
  file.Seek(0, SeekOrigin::Begin);
  ASSERT_EQ(BuildPackTable(file, end, scan), 2);

  FileSizeLimit limit(kLimit);
  CopyPackToWorkDir(scan.table[0], file, work.path());
  try {
    CopyPackToWorkDir(scan.table[1], file, work.path());
    ADD_FAILURE() << "a pack cut by the disk was reported as copied";
  } catch (const Error& e) {
    ExpectWriteError(e, "big.bin");
  }
  EXPECT_EQ(ListTree(work.path()), "small.txt\n");
  EXPECT_EQ(ReadWholeFile(work / "small.txt"), "small");
}

TEST(ShortWriteTest, GunzipGivesItsCodeAndNoTarget) {
  ScratchDir dir;
  FileSizeLimit limit(kLimit);  // counting.txt expands to far more
  EXPECT_EQ(GunzipFile(test::FixturePath("counting.txt.gz"), dir / "out"), kExpandWriteFailed);
  EXPECT_EQ(ListTree(dir.path()), "");
}

// A stream that expands past its recorded length stops there, before it
// reaches the disk's end (here: the file-size limit), and is damaged data.
TEST(ShortWriteTest, AnExpansionPastItsRecordedLengthStopsBeforeTheDiskIsFull) {
  using Explained =
      ExpansionOutcome (*)(const std::string&, const std::string&, const ExpansionSettings&,
                           TProgress*, const ExpansionBounds&);
  const std::pair<const char*, Explained> codecs[] = {{"counting.txt.gz", GunzipFileExplained},
                                                      {"counting.txt.zst", UnzstdFileExplained},
                                                      {"counting.txt.xz", UnxzFileExplained}};
  for (const auto& [source, explained] : codecs) {
    ScratchDir dir;
    ExpansionBounds bounds;
    bounds.expandedLength = kLimit / 2;  // counting.txt is far longer
    FileSizeLimit limit(kLimit);
    const ExpansionOutcome outcome = explained(test::FixturePath(source), dir / "out",
                                               BuildExpansionSettings(), nullptr, bounds);
    EXPECT_EQ(outcome.code, kExpandDamaged) << source << ": " << outcome.reason;
    EXPECT_EQ(ListTree(dir.path()), "") << source;
  }
}

// The disk fills while an entry is written (3 x the limit), or only as its
// last bytes are stored, on the thread that finishes files (the limit and
// 100 bytes): either way the report names it and it is not left short. A
// later entry may have been handed on meanwhile, but only whole.
TEST(ShortWriteTest, UntarRaisesAndLeavesNoShortFile) {
  for (const size_t size : {3 * kLimit, kLimit + 100}) {
    ScratchDir dir;
    using test::TarEntrySpec;
    test::WriteWholeFile(dir / "a.tar", test::TarEntry(TarEntrySpec("first.txt", "first")) +
                                            test::TarEntry(TarEntrySpec("big.bin", Pattern(size))) +
                                            test::TarEntry(TarEntrySpec("after.txt", "after")) +
                                            test::TarEnd());
    FileSizeLimit limit(kLimit);
    try {
      UntarFile(dir / "a.tar");
      ADD_FAILURE() << "an entry cut by the disk was reported as extracted, " << size << " bytes";
    } catch (const Error& e) {
      ExpectWriteError(e, "big.bin");
    }
    const std::string tree = ListTree(dir.path());
    EXPECT_TRUE(tree == "a.tar\nfirst.txt\n" || tree == "a.tar\nafter.txt\nfirst.txt\n") << tree;
    EXPECT_EQ(ReadWholeFile(dir / "first.txt"), "first");
    if (tree.find("after.txt") != std::string::npos) {
      EXPECT_EQ(ReadWholeFile(dir / "after.txt"), "after");
    }
  }
}

}  // namespace
}  // namespace kx
