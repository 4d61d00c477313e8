// zstd and xz packs decoded straight out of a larger file into what they
// deliver: the same files, byte for byte, as the pack copied and dispatched;
// damage and write failures end both threads with the dispatch's errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "archive/gunzip.h"
#include "core/codec_packs.h"
#include "core/pack_dispatch.h"
#include "core/pack_stream.h"
#include "platform/file_io.h"
#include "tests/core/codec_pack_kinds.h"
#include "tests/support/case_name.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::FixturePath;
using test::ReadWholeFile;
using test::ScratchDir;

using Kind = test::CodecPackCase;

// Every file below `dir` with its bytes, so two trees compare byte for byte.
std::string TreeWithContents(const std::string& dir) {
  std::istringstream lines(test::ListTree(dir));
  std::string out, line;
  while (std::getline(lines, line)) {
    out += line + "\n";
    if (!line.empty() && line.back() != '\\') out += ReadWholeFile(dir + "\\" + line) + "\n";
  }
  return out;
}

// Small blocks, so a fixture crosses many hand-overs and a full row.
constexpr PipeShape kSmallPipe{512, 2};

class PackStreamTest : public ::testing::TestWithParam<Kind> {
 protected:
  // The installer stand-in: the pack between other bytes.
  StreamSpan Embed(const ScratchDir& dir, const std::string& pack) const {
    const std::string before(777, 'B');
    test::WriteWholeFile(dir / "installer.exe", before + pack + std::string(333, 'A'));
    return StreamSpan{dir / "installer.exe", static_cast<int64_t>(before.size()),
                      static_cast<int64_t>(pack.size())};
  }
  bool IsTar() const { return CodecPackKindOf(GetParam().pack)->holdsTar; }
  std::string Whole() const { return ReadWholeFile(FixturePath(GetParam().fixture)); }
  // What the copy-then-dispatch path makes of the pack.
  std::string Dispatched() const {
    ScratchDir work;
    test::WriteWholeFile(work / GetParam().pack, Whole());
    DispatchPack(work.path(), GetParam().pack);
    return TreeWithContents(work.path());
  }
};

TEST_P(PackStreamTest, DeliversWhatTheDispatchDeliversByteForByte) {
  for (const PipeShape shape : {kSmallPipe, PipeShape()}) {
    ScratchDir source, work;
    EXPECT_TRUE(IsStreamedPack(GetParam().pack));
    StreamPack(Embed(source, Whole()), work.path(), GetParam().pack, nullptr, {}, shape);
    EXPECT_EQ(TreeWithContents(work.path()), Dispatched()) << shape.blockSize;
  }
}

TEST_P(PackStreamTest, DamageRaisesDamagedData) {
  const std::string whole = Whole();
  std::string flipped = whole;
  flipped[flipped.size() - 6] ^= 0x20;  // the content checksum's bytes or just before
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"cut by 3", whole.substr(0, whole.size() - 3)},
               {"cut in half", whole.substr(0, whole.size() / 2)},
               {"one byte changed", flipped},
               {"garbage after the end", whole + "garbage"}};
  for (const auto& c : cases) {
    ScratchDir source, work;
    EXPECT_THROW(StreamPack(Embed(source, c.bytes), work.path(), GetParam().pack, nullptr, {},
                            kSmallPipe),
                 DamagedData)
        << c.name;
  }
}

TEST_P(PackStreamTest, TheRecordedLengthHoldsTheExpansion) {
  ScratchDir plain;
  test::WriteWholeFile(plain / "p", Whole());
  const CodecPackKind* kind = CodecPackKindOf(GetParam().pack);
  ASSERT_EQ(kind->explain(plain / "p", plain / "e", BuildExpansionSettings(), nullptr, {}).code,
            kExpandOk);
  const int64_t length = static_cast<int64_t>(ReadWholeFile(plain / "e").size());
  for (const int64_t expected : {length - 1, length + 1}) {
    ScratchDir source, work;
    ExpansionBounds bounds;
    bounds.whole = true;
    bounds.expandedLength = expected;
    EXPECT_THROW(StreamPack(Embed(source, Whole()), work.path(), GetParam().pack, nullptr, bounds,
                            kSmallPipe),
                 DamagedData)
        << expected;
  }
  ScratchDir source, work;
  ExpansionBounds exact;
  exact.whole = true;
  exact.expandedLength = length;
  EXPECT_NO_THROW(StreamPack(Embed(source, Whole()), work.path(), GetParam().pack, nullptr, exact,
                             kSmallPipe));
}

TEST_P(PackStreamTest, AWriteFailureEndsBothThreadsWithAnError) {
  // The decoder runs from the start; the writer fails at its first file (a
  // folder where a tar's file goes, a work directory that is gone), and the
  // decoder, waiting on a full row of tiny blocks, is stopped.
  ScratchDir source, work;
  const bool tar = IsTar();
  if (tar) CreateDirectories(work / "empty.txt");
  const std::string target = tar ? work.path() : work / "gone";
  EXPECT_THROW(StreamPack(Embed(source, Whole()), target, GetParam().pack, nullptr, {},
                          PipeShape{16, 1}),
               Error);
}

// An installer past 2 GiB: the pack starts beyond any 32-bit offset, after
// a hole in a sparse file, and the decoder's own handle still finds it.
TEST_P(PackStreamTest, APackPastTwoGibStreamsWhole) {
  ScratchDir source, work;
  const int64_t at = (int64_t{1} << 31) + 4096;
  const std::string pack = Whole();
  {
    File out = File::Create(source / "installer.exe");
    ASSERT_TRUE(out.IsOpen());
    ASSERT_EQ(out.Seek(at, SeekOrigin::Begin), at);
    ASSERT_TRUE(out.Write(pack.data(), static_cast<int32_t>(pack.size())));
    ASSERT_TRUE(out.Close());
  }
  StreamPack({source / "installer.exe", at, static_cast<int64_t>(pack.size())}, work.path(),
             GetParam().pack);
  EXPECT_EQ(TreeWithContents(work.path()), Dispatched());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackStreamTest, ::testing::ValuesIn(test::kCodecPackCases),
                         test::CaseName());

TEST(PackStreamTest, OnlyZstdAndXzPacksWithoutAFolderAreStreamed) {
  for (const char* name : {"a.szt", "a.SXT", "a.szs", "a.sxs"}) EXPECT_TRUE(IsStreamedPack(name)) << name;
  for (const char* name : {"a.stz", "a.sgz", "a.str", "a.txt", "sub\\a.szt", "c:a.sxs"})
    EXPECT_FALSE(IsStreamedPack(name)) << name;
}

TEST(PackStreamTest, AWindowAboveTheCapIsDamage) {
  for (const char* fixture : {"window_over_cap.zst", "window_over_cap.xz"}) {
    ScratchDir source, work;
    const std::string bytes = ReadWholeFile(FixturePath(fixture));
    test::WriteWholeFile(source / "installer.exe", bytes);
    const std::string pack = std::string(fixture).find(".zst") != std::string::npos ? "d.szs" : "d.sxs";
    EXPECT_THROW(StreamPack({source / "installer.exe", 0, static_cast<int64_t>(bytes.size())},
                            work.path(), pack),
                 DamagedData)
        << fixture;
    EXPECT_EQ(test::ListTree(work.path()), "") << fixture;
  }
}

}  // namespace
}  // namespace kx
