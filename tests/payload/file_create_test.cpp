#include <gtest/gtest.h>

#include <string>

#include "platform/file_io.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ReadWholeFile;
using test::ScratchDir;

// Create makes new files one way and replaces existing ones another; both
// must end with exactly the bytes written.
TEST(FileCreateTest, MakesOrReplacesWithExactlyTheBytesWritten) {
  struct Row {
    const char* before;  // nullptr: no file there yet
    const char* written;
  };
  for (const Row& r : {Row{nullptr, "new text"}, Row{nullptr, ""},
                       Row{"a much longer earlier text", "short"}, Row{"old", ""},
                       Row{"", "grows from nothing"}}) {
    ScratchDir dir;
    const std::string path = dir / "target.bin";
    if (r.before) test::WriteWholeFile(path, r.before);
    File f = File::Create(path);
    ASSERT_TRUE(f.IsOpen()) << (r.before ? r.before : "(new)");
    const std::string text = r.written;
    EXPECT_TRUE(f.Write(text.data(), static_cast<int32_t>(text.size())));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(ReadWholeFile(path), text) << (r.before ? r.before : "(new)");
  }
}

TEST(FileCreateTest, FailsWhereNoFileCanBe) {
  ScratchDir dir;
  EXPECT_FALSE(File::Create(dir / "missing\\target.bin").IsOpen());
  EXPECT_FALSE(File::Create(dir.path()).IsOpen()) << "a directory is not replaced";
}

}  // namespace
}  // namespace kx
