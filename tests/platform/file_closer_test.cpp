// Files closed, or made whole, on the closing threads: every byte lands,
// whatever waits for a thread; a file that cannot be stored is reported,
// naming it, and is not left behind; nothing is still open when the closer
// goes, however its owner leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_closer.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ListTree;
using test::ReadWholeFile;
using test::ScratchDir;

std::string Bytes(size_t size, int seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 131 + seed + i / 509);
  return s;
}

std::vector<unsigned char> AsVector(const std::string& s) { return {s.begin(), s.end()}; }

// A file written here, for the closer to close (a part may still wait in
// its write buffer).
File Written(const std::string& path, const std::string& bytes) {
  File file = File::Create(path);
  EXPECT_TRUE(file.IsOpen()) << path;
  if (!bytes.empty()) {
    EXPECT_TRUE(file.Write(bytes.data(), static_cast<int32_t>(bytes.size())));
  }
  return file;
}

// Sizes around the write buffer's 64 KiB, either way of handing over.
const size_t kSizes[] = {0, 1, 4095, 65535, 65536, 65537, 200000};

TEST(FileCloserTest, EveryFileLandsWholeWhateverTheThreadsAndRoom) {
  struct Shape {
    unsigned threads;
    size_t waiting;
  };
  for (const Shape shape : {Shape{1, 1}, Shape{2, 1}, Shape{3, 32}}) {
    ScratchDir dir;
    std::vector<std::string> expected;
    {
      FileCloser closer(shape.threads, shape.waiting);
      for (int round = 0; round < 6; ++round) {
        for (size_t size : kSizes) {
          const std::string name = dir / ("f" + std::to_string(expected.size()));
          const std::string bytes = Bytes(size, static_cast<int>(expected.size()));
          expected.push_back(bytes);
          if (round % 2)
            closer.Close(name, Written(name, bytes));
          else
            closer.CreateWhole(name, AsVector(bytes));
        }
      }
      // The last one takes a while to write: the drain waits for it too.
      const std::string last = dir / ("f" + std::to_string(expected.size()));
      expected.push_back(Bytes(16 << 20, 3));
      closer.CreateWhole(last, AsVector(expected.back()));
      closer.Drain();
      ASSERT_EQ(ReadWholeFile(last).size(), expected.back().size()) << "the drain did not wait";
      for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(ReadWholeFile(dir / ("f" + std::to_string(i))), expected[i])
            << "file " << i << " with " << shape.threads << " threads and room for " << shape.waiting;
    }
  }
}

TEST(FileCloserTest, TheCloserGoingClosesWhatItWasGivenFirst) {
  ScratchDir dir;
  const std::string big = Bytes(65536 + 100, 7);  // the last 100 bytes wait in the buffer
  {
    FileCloser closer(2, 64);
    for (int i = 0; i < 40; ++i) {
      const std::string name = dir / ("f" + std::to_string(i));
      closer.Close(name, Written(name, big));
    }
  }  // no drain: an owner that leaves on an error
  for (int i = 0; i < 40; ++i) {
    const std::string name = dir / ("f" + std::to_string(i));
    ASSERT_EQ(ReadWholeFile(name), big) << name;
    EXPECT_TRUE(RemoveFile(name)) << name << " is still held";
  }
}

TEST(FileCloserTest, AFileThatCannotBeMadeIsReportedByNameAndTheRestStillLand) {
  ScratchDir dir;
  FileCloser closer(2, 4);
  const std::string lost = dir / "no such folder\\lost.txt";
  closer.CreateWhole(lost, AsVector("gone"));
  std::string reported;
  int handedAfter = 0;
  try {
    for (; handedAfter < 100; ++handedAfter) {
      const std::string name = dir / ("kept" + std::to_string(handedAfter));
      closer.CreateWhole(name, AsVector(name));
    }
    closer.Drain();
  } catch (const Error& e) {
    reported = e.what();
  }
  EXPECT_EQ(reported.rfind("Cannot create file \"" + lost + "\". ", 0), 0u) << reported;
  EXPECT_GT(reported.size(), ("Cannot create file \"" + lost + "\". ").size()) << "no reason given";
  // It is said again, not lost, at every later call.
  EXPECT_THROW(closer.Drain(), Error);
  for (int i = 0; i <= handedAfter && i < 100; ++i) {
    const std::string name = dir / ("kept" + std::to_string(i));
    EXPECT_EQ(ReadWholeFile(name), name);
  }
}

}  // namespace
}  // namespace kx
