/*
 * RemoveFileInSteps is checked on sparse files of several sizes. A large file is cut down in
 * steps, with a progress report after each cut, before it is removed. A missing file, a small one,
 * or a call without progress reduces to a plain removal. SizeWatch records the file's size at each
 * report, so every cut can be checked against the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/remove_in_steps.h"
#include "platform/file_io.h"
#include "platform/truncate_file.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

// Gives -1 when the file cannot be opened, so a report made after the removal would fail the check
// that sizes stay above zero.
int64_t SizeOf(const std::string& path) {
  File f = File::OpenRead(path);
  return f.IsOpen() ? f.Size() : -1;
}

// Notes the file's size each time the removal reports.
struct SizeWatch : TProgress {
  explicit SizeWatch(std::string p) : path(std::move(p)) {}
  void Step(int64_t done, int64_t total) override {
    EXPECT_EQ(done, total) << "the step the removal follows is done";
    sizes.push_back(SizeOf(path));
  }
  std::string path;
  std::vector<int64_t> sizes;
};

TEST(RemoveFileInStepsTest, LargeFilesAreCutDownWithProgressBetweenTheCuts) {
  constexpr int64_t kMiB = 1024 * 1024;
  struct Row {
    int64_t size;
    size_t minimumReports;  // a cut at most every 64 MiB
  };
  // For example, 130 MiB with cuts of at most 64 MiB leaves at least 66 MiB and then 2 MiB before
  // the removal, which is two reports; 200 MiB + 5 needs three by the same steps.
  const Row rows[] = {{0, 0}, {100, 0}, {40 * kMiB, 0}, {130 * kMiB, 2}, {200 * kMiB + 5, 3}};
  for (const Row& r : rows) {
    test::ScratchDir dir;
    const std::string path = dir / "setup.tar";
    test::WriteWholeFile(path, "");
    ASSERT_TRUE(TruncateFile(path, r.size));  // a sparse file: nothing written
    ASSERT_EQ(SizeOf(path), r.size);
    SizeWatch watch(path);
    EXPECT_TRUE(RemoveFileInSteps(path, &watch)) << r.size;
    EXPECT_FALSE(FileExists(path)) << r.size;
    EXPECT_GE(watch.sizes.size(), r.minimumReports) << r.size;
    int64_t before = r.size;
    for (int64_t size : watch.sizes) {
      EXPECT_LT(size, before) << r.size;
      EXPECT_GE(size, before - 64 * kMiB) << r.size;
      EXPECT_GT(size, 0) << r.size;
      before = size;
    }
  }
}

TEST(RemoveFileInStepsTest, WithoutProgressOrFileItIsAPlainRemoval) {
  test::ScratchDir dir;
  test::WriteWholeFile(dir / "a.stz", "data");
  EXPECT_TRUE(RemoveFileInSteps(dir / "a.stz", nullptr));
  EXPECT_FALSE(FileExists(dir / "a.stz"));
  SizeWatch watch(dir / "missing");
  EXPECT_FALSE(RemoveFileInSteps(dir / "missing", &watch));
  EXPECT_TRUE(watch.sizes.empty());
}

}  // namespace
}  // namespace kx
