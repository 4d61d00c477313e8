// zstd packs decoded frame by frame on a pool of threads: the bytes in the
// stream's order whatever the thread count, old packs (frames that do not
// state their size, or too large) in their turn on the reading thread,
// never a byte past the recorded length, a stop that stops the reading
// within a few frames, and damage anywhere found as damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/zstd_frames_source.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::FixturePath;
using test::ReadWholeFile;
using test::ScratchDir;

DecodeMachine Forced(unsigned threads) {
  DecodeMachine machine;
  machine.facts.cores = 2;
  machine.facts.physicalBytes = uint64_t{8} << 30;
  machine.forcedThreads = threads;
  return machine;
}

struct Decoded {
  std::string bytes;
  ExpansionOutcome outcome;
  unsigned threads = 0;
  int64_t dispatched = 0;
};

// Everything the source gives, read in pieces of `piece` bytes, then its outcome.
Decoded ReadAll(const std::string& path, unsigned threads, const ExpansionBounds& bounds = {},
            PipeShape shape = PipeShape(), int32_t piece = 5000) {
  const int64_t length = static_cast<int64_t>(ReadWholeFile(path).size());
  ZstdFramesSource source({path, 0, length}, bounds, Forced(threads), shape);
  Decoded run;
  std::vector<char> buffer(static_cast<size_t>(piece));
  for (int32_t n; (n = source.Read(buffer.data(), piece)) > 0;) run.bytes.append(buffer.data(), n);
  run.outcome = source.Finish();
  run.threads = source.decodingThreads();
  run.dispatched = source.framesDispatched();
  return run;
}

TEST(ZstdFramesSourceTest, FramesComeInOrderOnAnyNumberOfThreads) {
  const std::string counting = ReadWholeFile(FixturePath("counting.txt"));
  for (const unsigned threads : {1u, 2u, 3u, 8u}) {
    for (const char* fixture : {"frames.zst", "frames_mixed.zst"}) {
      const Decoded run = ReadAll(FixturePath(fixture), threads, {}, PipeShape{512, 2}, 777);
      EXPECT_EQ(run.outcome.code, kExpandOk) << fixture << " " << threads << " " << run.outcome.reason;
      EXPECT_TRUE(run.bytes == counting) << fixture << " on " << threads << " threads";
      // One thread decodes on the reading thread itself.
      EXPECT_EQ(run.threads, threads == 1 ? 0u : threads) << fixture;
      // The frame that does not state its size is decoded in its turn.
      EXPECT_EQ(run.dispatched, std::string(fixture) == "frames.zst" ? 10 : 9) << fixture;
    }
  }
}

TEST(ZstdFramesSourceTest, FramesThatDoNotStateASmallSizeAreDecodedInTheirTurn) {
  // A pack built before frames were cut: one frame of unknown size; and one
  // frame stating more than is decoded whole.
  const struct {
    const char* fixture;
    const char* expected;  // its content's fixture, or "" for 33 MiB of zeros
  } cases[] = {{"window_at_cap.zst", "counting.txt"}, {"frame_over_cap.zst", ""}};
  for (const auto& c : cases) {
    const Decoded run = ReadAll(FixturePath(c.fixture), 4);
    EXPECT_EQ(run.outcome.code, kExpandOk) << c.fixture << " " << run.outcome.reason;
    const std::string expected = *c.expected ? ReadWholeFile(FixturePath(c.expected)) : std::string(34603008, '\0');
    EXPECT_TRUE(run.bytes == expected) << c.fixture;
    EXPECT_EQ(run.threads, 0u) << c.fixture;
    EXPECT_EQ(run.dispatched, 0) << c.fixture;
  }
}

// The progress a reader tells: the compressed bytes behind what it has read,
// never going back, the whole pack once it has read everything, whether
// the frames are decoded whole or in their turn (a pack of one frame).
TEST(ZstdFramesSourceTest, DoneReachesTheWholePackWhateverTheFrames) {
  for (const char* fixture : {"frames.zst", "frames_mixed.zst", "window_at_cap.zst", "frame_over_cap.zst"}) {
    for (const unsigned threads : {1u, 2u}) {
      const std::string path = FixturePath(fixture);
      const int64_t length = static_cast<int64_t>(ReadWholeFile(path).size());
      ZstdFramesSource source({path, 0, length}, {}, Forced(threads), PipeShape{65536, 2});
      std::vector<char> buffer(100000);
      int64_t before = 0;
      for (int32_t n; (n = source.Read(buffer.data(), 100000)) > 0;) {
        EXPECT_GE(source.Done(), before) << fixture << " " << threads;
        before = source.Done();
      }
      EXPECT_EQ(source.Done(), length) << fixture << " on " << threads;
      EXPECT_EQ(source.Total(), length) << fixture;
      EXPECT_EQ(source.Finish().code, kExpandOk) << fixture;
    }
  }
}

// A header stating 4 GiB and a byte, or 2^64 - 2: past the frames decoded
// whole, whatever a 32-bit size would make of it; the frame gives one byte,
// so it is damage, found by the decoder in its turn.
TEST(ZstdFramesSourceTest, AFrameStatingFourGibOrMoreIsDecodedInItsTurn) {
  for (const uint64_t stated : {(uint64_t{1} << 32) + 1, ~uint64_t{0} - 1}) {
    std::string frame("\x28\xb5\x2f\xfd\xc4\x00", 6);  // 8-byte size, 1 KiB window, checksum
    for (int i = 0; i < 8; ++i) frame += static_cast<char>((stated >> (8 * i)) & 0xFF);
    frame += std::string("\x09\x00\x00x", 4);  // the last block: raw, one byte
    frame += std::string(4, '\0');              // its checksum
    for (const unsigned threads : {1u, 2u}) {
      ScratchDir dir;
      test::WriteWholeFile(dir / "pack", frame);
      const Decoded run = ReadAll(dir / "pack", threads);
      EXPECT_EQ(run.outcome.code, kExpandDamaged) << stated << " on " << threads;
      EXPECT_EQ(run.dispatched, 0) << stated << " on " << threads;
      EXPECT_LE(run.bytes.size(), 1u) << stated;
    }
  }
}

TEST(ZstdFramesSourceTest, AnEmptyFrameGivesNothingAndEndsWhole) {
  for (const unsigned threads : {1u, 2u}) {
    const Decoded run = ReadAll(FixturePath("empty.zst"), threads);
    EXPECT_EQ(run.outcome.code, kExpandOk) << threads << " " << run.outcome.reason;
    EXPECT_EQ(run.bytes, "") << threads;
  }
}

TEST(ZstdFramesSourceTest, NeverAByteMoreThanTheRecordedLength) {
  // The recorded length ends inside the second frame (frames of 131072
  // bytes), or inside the second block of a frame decoded in its turn.
  for (const char* fixture : {"frames.zst", "window_at_cap.zst"}) {
    for (const unsigned threads : {1u, 2u}) {
      ExpansionBounds bounds;
      bounds.whole = true;
      bounds.expandedLength = 150000;
      const Decoded run = ReadAll(FixturePath(fixture), threads, bounds, PipeShape{65536, 2});
      EXPECT_LE(run.bytes.size(), 150000u) << fixture << " " << threads;
      EXPECT_EQ(run.outcome.code, kExpandDamaged) << fixture << " " << threads;
    }
  }
  // One byte short of the whole is damage too, found at the end.
  ExpansionBounds longer;
  longer.whole = true;
  longer.expandedLength = 1288896;
  EXPECT_EQ(ReadAll(FixturePath("frames.zst"), 2, longer).outcome.code, kExpandDamaged);
}

TEST(ZstdFramesSourceTest, AStopEndsTheReadingWithinAFewFrames) {
  // Ten frames, three places on two threads: one byte read, then a stop.
  ZstdFramesSource source({FixturePath("frames.zst"), 0,
                           static_cast<int64_t>(ReadWholeFile(FixturePath("frames.zst")).size())},
                          {}, Forced(2));
  char one;
  ASSERT_EQ(source.Read(&one, 1), 1);
  EXPECT_EQ(source.Stop().code, kExpandOk);
  EXPECT_LE(source.framesDispatched(), 5);
  EXPECT_LE(source.mostWaiting(), 3u);
}

TEST(ZstdFramesSourceTest, DamageAnywhereIsDamage) {
  const std::string good = ReadWholeFile(FixturePath("frames.zst"));
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;  // inside a frame's compressed data
  std::string lastSum = good;
  lastSum[good.size() - 2] ^= 0x01;  // the last frame's checksum
  const struct {
    const char* name;
    std::string bytes;
    int32_t code;
  } cases[] = {{"a byte changed mid-stream", flipped, kExpandDamaged},
               {"the last checksum changed", lastSum, kExpandDamaged},
               {"cut inside a frame", good.substr(0, good.size() / 3), kExpandDamaged},
               {"garbage after the end", good + "garbage", kExpandDamaged},
               {"nothing but a skippable frame", std::string("\x5a\x2a\x4d\x18\x01\0\0\0x", 9), kExpandDamaged},
               {"no checksum", ReadWholeFile(FixturePath("no_check.zst")), kExpandDamaged},
               {"a window above the cap", ReadWholeFile(FixturePath("window_over_cap.zst")), kExpandTooLarge}};
  for (const auto& c : cases) {
    for (const unsigned threads : {1u, 3u}) {
      ScratchDir dir;
      test::WriteWholeFile(dir / "pack", c.bytes);
      const Decoded run = ReadAll(dir / "pack", threads);
      EXPECT_EQ(run.outcome.code, c.code) << c.name << " on " << threads;
    }
  }
}

}  // namespace
}  // namespace kx
