// Frame ends found from the headers alone: where zstd itself says each
// frame ends, whatever pieces the stream arrives in; what each header says;
// and damage in the structure, never a frame's end past the stream's.
#define ZSTD_STATIC_LINKING_ONLY  // ZSTD_frameHeaderSize
#include <zstd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/zstd_frame_scan.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::FixturePath;
using test::ReadWholeFile;

// Collects what Scan saw. `ends` and `facts` grow together, one pair per finished frame.
struct Seen {
  std::vector<size_t> ends;  // offsets one past each frame
  std::vector<ZstdFrameFacts> facts;
  bool damaged = false;
  bool midFrame = false;  // the stream ended inside a frame
};

// Offers the stream in slices of `piece` bytes. Take returns how many bytes it consumed. It may
// stop short only at a frame end, which is recorded as the absolute offset `at` together with that
// frame's facts. NextFrame then readies the scanner before the rest is offered. Damage ends the
// scan at once.
Seen Scan(const std::string& stream, size_t piece) {
  Seen seen;
  ZstdFrameScanner scan;
  size_t at = 0;
  while (at < stream.size()) {
    // The last slice may be shorter: a 10-byte stream in pieces of 4 is offered as 4, 4 and 2.
    const size_t offer = std::min(piece, stream.size() - at);
    const size_t n = scan.Take(reinterpret_cast<const uint8_t*>(stream.data()) + at, offer);
    at += n;
    if (scan.damaged()) {
      seen.damaged = true;
      return seen;
    }
    EXPECT_TRUE(n == offer || scan.ended()) << "stopped short without an end";
    if (scan.ended()) {
      seen.ends.push_back(at);
      seen.facts.push_back(scan.facts());
      scan.NextFrame();
    }
  }
  // After the last byte, a nonzero taken() means the scanner still holds bytes of a frame it never
  // saw end.
  seen.midFrame = scan.taken() > 0;
  return seen;
}

// Where zstd itself puts the ends.
std::vector<size_t> ZstdEnds(const std::string& stream) {
  // This is the reference the scanner is held to: each frame's compressed size is added to the
  // running offset. Any zstd error yields an empty list, which the callers assert against.
  std::vector<size_t> ends;
  for (size_t at = 0; at < stream.size();) {
    const size_t n = ZSTD_findFrameCompressedSize(stream.data() + at, stream.size() - at);
    if (ZSTD_isError(n)) return {};
    at += n;
    ends.push_back(at);
  }
  return ends;
}

TEST(ZstdFrameScanTest, FindsEveryFrameWhereZstdEndsItInAnyPieces) {
  for (const char* fixture : {"frames.zst", "frames_mixed.zst", "counting_two.zst", "random.bin.zst",
                              "empty.zst", "frame_over_cap.zst"}) {
    const std::string stream = ReadWholeFile(FixturePath(fixture));
    const std::vector<size_t> expected = ZstdEnds(stream);
    ASSERT_FALSE(expected.empty()) << fixture;
    // Pieces of 1 byte split every header. 3 and 17 are small odd sizes, and the whole stream
    // comes as a single offer. All of them must give the same ends.
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{17}, size_t{4096}, stream.size()}) {
      const Seen seen = Scan(stream, piece);
      EXPECT_FALSE(seen.damaged) << fixture << " in pieces of " << piece;
      EXPECT_FALSE(seen.midFrame) << fixture << " in pieces of " << piece;
      EXPECT_EQ(seen.ends, expected) << fixture << " in pieces of " << piece;
    }
  }
}

TEST(ZstdFrameScanTest, TheHeadersSayWhatEachFrameGives) {
  const std::string stream = ReadWholeFile(FixturePath("frames.zst"));
  const Seen seen = Scan(stream, 1000);
  ASSERT_EQ(seen.facts.size(), 11u);  // ten pieces of counting.txt, a skippable frame third
  uint64_t content = 0;
  for (size_t i = 0; i < seen.facts.size(); ++i) {
    const ZstdFrameFacts& f = seen.facts[i];
    EXPECT_EQ(f.skippable, i == 2) << i;
    if (f.skippable) continue;
    EXPECT_TRUE(f.checksum) << i;
    EXPECT_LE(f.contentSize, 131072u) << i;
    content += f.contentSize;
  }
  EXPECT_EQ(content, 1288895u);  // seq 1 200000
  EXPECT_EQ(seen.facts[0].contentSize, 131072u);

  // A frame fed through a pipe does not state its size; one without its checksum says so.
  const Seen mixed = Scan(ReadWholeFile(FixturePath("frames_mixed.zst")), 1000);
  ASSERT_EQ(mixed.facts.size(), 10u);
  // Frame 3 of the mixed stream states no content size, and frame 4 after it still does.
  EXPECT_EQ(mixed.facts[3].contentSize, kUnknownContentSize);
  EXPECT_EQ(mixed.facts[4].contentSize, 131072u);
  EXPECT_FALSE(Scan(ReadWholeFile(FixturePath("no_check.zst")), 1000).facts.at(0).checksum);
  // 34603008 is 33 × 1048576, 33 MiB, read from the header alone.
  EXPECT_EQ(Scan(ReadWholeFile(FixturePath("frame_over_cap.zst")), 4096).facts.at(0).contentSize,
            34603008u);
}

TEST(ZstdFrameScanTest, AStreamCutInsideAFrameLeavesItOpen) {
  const std::string stream = ReadWholeFile(FixturePath("frames.zst"));
  const size_t first = ZstdEnds(stream).at(0);
  // The cuts run from inside the magic number up to one byte short of the first frame's end. None
  // of them may report an end or damage.
  for (const size_t cut : {size_t{2}, size_t{4}, size_t{7}, first / 2, first - 1}) {
    const Seen seen = Scan(stream.substr(0, cut), 5);
    EXPECT_TRUE(seen.ends.empty()) << cut;
    EXPECT_TRUE(seen.midFrame) << cut;
    EXPECT_FALSE(seen.damaged) << cut;
  }
}

TEST(ZstdFrameScanTest, DamagedStructureIsDamage) {
  const std::string good = ReadWholeFile(FixturePath("frames.zst"));
  // The frame header's size is the offset of the first block header, which blockHeader overwrites.
  const size_t header = ZSTD_frameHeaderSize(good.data(), good.size());
  ASSERT_FALSE(ZSTD_isError(header));
  const auto changed = [&](size_t at, char value) {
    std::string s = good;
    s[at] = value;
    return s;
  };
  const auto blockHeader = [&](uint32_t value) {
    std::string s = good;
    // A zstd block header is 3 bytes, little-endian: bit 0 marks the last block, bits 1–2 hold the
    // type, and the rest holds the size. Type 3 is reserved. Type 2 (compressed) with a size of
    // 131073 is one byte past the 128 KiB block maximum.
    for (int k = 0; k < 3; ++k) s[header + k] = static_cast<char>(value >> (8 * k));
    return s;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"no magic", changed(0, 0x29)},
      {"a reserved bit in the descriptor", changed(4, static_cast<char>(good[4] | 0x08))},
      {"a reserved block type", blockHeader((1000u << 3) | (3u << 1))},
      {"a block above zstd's largest", blockHeader(((128u * 1024 + 1) << 3) | (2u << 1))},
      {"garbage after the last frame", good + "garbage"},
  };
  // Each case must end as damaged when fed in 64-byte pieces.
  for (const auto& c : cases) EXPECT_TRUE(Scan(c.bytes, 64).damaged) << c.name;
}

}  // namespace
}  // namespace kx
