// The picture bundle reader: a bundle written the way the build writes the
// program's (resources/picture_bundle.py, the zstd program) reads back picture
// for picture, and every kind of damage is refused by name.
#include <zstd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "framework/picture_bundle.h"
#include "platform/file_io.h"
#include "tests/support/case_name.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

// Reads one fixture whole from the directory named by KX_PICTURE_FIXTURES, joining the two with a
// forward slash.
std::string Fixture(const std::string& name) {
  return test::ReadWholeFile(std::string(KX_PICTURE_FIXTURES) + "/" + name);
}

// Passes the string's bytes and length to PictureBundle::Decode; in these tests a refused bundle
// surfaces as a thrown Error.
PictureBundle DecodeBytes(const std::string& bytes) {
  return PictureBundle::Decode(bytes.data(), bytes.size());
}

// Names must list exactly these two pictures, in this order and with their stored case.
TEST(PictureBundleTest, ReadsWhatTheBuildsWriterWrote) {
  const PictureBundle bundle = DecodeBytes(Fixture("pictures.kxpb.zst"));
  EXPECT_EQ((std::vector<std::string>{"Corner_Mark", "STRIPE"}), bundle.Names());
  // A BITMAP resource's bytes: the .bmp file less its 14-byte file header.
  const std::string corner = Fixture("Corner_Mark.bmp").substr(14);
  // Find returns a picture's bytes as a string, so it compares directly with the .bmp file cut
  // after its file header.
  EXPECT_EQ(corner, bundle.Find("Corner_Mark"));
  EXPECT_EQ(Fixture("STRIPE.bmp").substr(14), bundle.Find("STRIPE"));
  // 40-byte header, 2 x 2 pixels at 24 bits, rows padded to 8 bytes, bottom
  // row first: blue, white, then red, green.
  ASSERT_EQ(40u + 16u, corner.size());
  EXPECT_EQ(std::string("\xFF\0\0\xFF\xFF\xFF\0\0", 8), corner.substr(40, 8));
  EXPECT_EQ(std::string("\0\0\xFF\0\xFF\0\0\0", 8), corner.substr(48, 8));
}

// Lookup ignores letter case only. A prefix, a longer name, a trailing space, the empty name and a
// name absent from the bundle all give an empty string.
TEST(PictureBundleTest, FindsNamesInAnyCaseAndNothingElse) {
  const PictureBundle bundle = DecodeBytes(Fixture("pictures.kxpb.zst"));
  const std::string corner = Fixture("Corner_Mark.bmp").substr(14);
  for (const char* name : {"CORNER_MARK", "corner_mark", "cOrNeR_mArK"})
    EXPECT_EQ(corner, bundle.Find(name)) << name;
  for (const char* name : {"", "CORNER", "CORNER_MARKS", "STRIPE ", "MAINICON"})
    EXPECT_TRUE(bundle.Find(name).empty()) << name;
}

// ---- Refused bundles ---------------------------------------------------------

std::string Le32(uint32_t n) {
  // Four bytes, least significant first: Le32(2) gives 02 00 00 00.
  return {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
          static_cast<char>(n >> 24)};
}

// One table entry: a length byte, the name, then the size in four little-endian bytes, so
// Entry("BB", 2) is 7 bytes long. The single length byte holds names of at most 255 characters.
std::string Entry(const std::string& name, uint32_t size) {
  return std::string(1, static_cast<char>(name.size())) + name + Le32(size);
}

// A sound content: two pictures, "A" of 3 bytes and "BB" of 2.
std::string GoodContent() { return "KXPB" + Le32(2) + Entry("A", 3) + Entry("BB", 2) + "abcde"; }

// The output buffer is sized by ZSTD_compressBound so one call fits, then trimmed to what was
// written. statesSize false leaves the content size out of the frame header, which the
// SizeNotStated case relies on. A compression error throws.
std::string Compress(const std::string& content, bool statesSize = true) {
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, statesSize ? 1 : 0);
  std::string frame(ZSTD_compressBound(content.size()), '\0');
  const size_t size = ZSTD_compress2(cctx, frame.data(), frame.size(), content.data(), content.size());
  ZSTD_freeCCtx(cctx);
  if (ZSTD_isError(size)) throw std::runtime_error(ZSTD_getErrorName(size));
  frame.resize(size);
  return frame;
}

// Picture bytes follow the table in table order, so "abcde" splits into A = "abc" and BB = "de",
// found here under other-case names.
TEST(PictureBundleTest, ASoundHandMadeBundleReads) {
  const PictureBundle bundle = DecodeBytes(Compress(GoodContent()));
  EXPECT_EQ("abc", bundle.Find("a"));
  EXPECT_EQ("de", bundle.Find("Bb"));
}

// One bundle the reader must refuse; why is only a prefix of the expected message.
struct RefusedCase {
  const char* name;
  std::string bytes;  // what the resource holds
  const char* why;    // the reason the reader gives
};

// Makes gtest print the case name instead of the raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Flips bit 0x20 of the byte fromEnd places before the end; with fromEnd 1 that is the last byte,
// inside the checksum the frame ends with.
std::string Flipped(std::string frame, size_t fromEnd) {
  frame[frame.size() - fromEnd] ^= 0x20;
  return frame;
}

// The cases are built once when the suite is instantiated. OverTheLimit is 64 << 20 = 67108864
// bytes plus one, a single byte past the stated limit. The "damaged (" reasons end mid-message so
// whatever detail follows is not checked.
std::vector<RefusedCase> RefusedCases() {
  const std::string good = Compress(GoodContent());
  const std::string body = Entry("A", 3) + Entry("BB", 2) + "abcde";
  return {
      {"NotCompressed", GoodContent(), "picture bundle: not a zstd frame"},
      {"SizeNotStated", Compress(GoodContent(), false), "picture bundle: its frame does not state its size"},
      {"OverTheLimit", Compress(std::string((64u << 20) + 1, 'x')),
       "picture bundle: larger than 67108864 bytes"},
      {"FrameCutShort", good.substr(0, good.size() - 6), "picture bundle: damaged ("},
      {"ChecksumWrong", Flipped(good, 1), "picture bundle: damaged ("},
      {"SecondFrameAfter", good + good, "picture bundle: damaged ("},
      {"OtherMark", Compress("KXPC" + Le32(2) + body), "picture bundle: no KXPB mark"},
      {"NoPictures", Compress("KXPB" + Le32(0)), "picture bundle: no pictures"},
      {"MoreEntriesThanWritten", Compress("KXPB" + Le32(3) + body), "picture bundle: cut short"},
      {"NamelessPicture", Compress("KXPB" + Le32(1) + Entry("", 1) + "x"),
       "picture bundle: a picture without a name"},
      {"NameWithNul", Compress("KXPB" + Le32(1) + Entry(std::string("A\0B", 3), 1) + "x"),
       "picture bundle: a name with a NUL"},
      {"SameNameOtherCase", Compress("KXPB" + Le32(2) + Entry("Ab", 1) + Entry("aB", 1) + "xy"),
       "picture bundle: two pictures named aB"},
      {"EmptyPicture", Compress("KXPB" + Le32(1) + Entry("A", 0)), "picture bundle: A is empty"},
      {"DataCutShort", Compress("KXPB" + Le32(2) + Entry("A", 3) + Entry("BB", 2) + "abcd"),
       "picture bundle: cut short"},
      {"SizeBeyondEverything", Compress("KXPB" + Le32(1) + Entry("A", 0xFFFFFFFFu) + "abc"),
       "picture bundle: cut short"},
      {"BytesAfterTheLast", Compress(GoodContent() + "!"), "picture bundle: bytes after the last picture"},
  };
}

class PictureBundleRefusalTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(PictureBundleRefusalTest, RefusesWithItsReason) {
  const RefusedCase& c = GetParam();
  // A decode that returns falls through to FAIL; only Error is caught, so any other exception
  // escapes to gtest as an unexpected one.
  try {
    DecodeBytes(c.bytes);
    FAIL() << "read without complaint";
  } catch (const Error& e) {
    // rfind with position 0 returns 0 only when the message starts with why, so this checks a
    // prefix.
    EXPECT_EQ(0u, std::string(e.what()).rfind(c.why, 0)) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(All, PictureBundleRefusalTest, testing::ValuesIn(RefusedCases()),
                         test::CaseName());

}  // namespace
}  // namespace kx
