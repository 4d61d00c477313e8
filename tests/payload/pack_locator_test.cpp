#include <gtest/gtest.h>

#include "core/pack_table.h"
#include "tests/support/installer_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::EndMarker;
using test::Pack;
using test::PeImage;
using test::PeOptions;
using test::ScratchDir;
using test::Sign;

int32_t Locate(const std::string& bytes) {
  ScratchDir dir;
  test::WriteWholeFile(dir / "setup.exe", bytes);
  File f = File::OpenRead(dir / "setup.exe");
  return LocatePayloadEnd(f);
}

const std::string kPayload = Pack("a.txt\n", "hello") + Pack("b.txt\n", "world");

TEST(LocatePayloadEndTest, UnsignedFileEndsWithTheFinalEndMarker) {
  const std::string file = PeImage() + kPayload;
  EXPECT_EQ(Locate(file), static_cast<int32_t>(file.size()) - 7);
}

TEST(LocatePayloadEndTest, UnsignedFileWithoutFinalEndMarkerIsNotAnInstaller) {
  EXPECT_EQ(Locate(PeImage() + kPayload + "x"), -1);
  EXPECT_EQ(Locate(PeImage() + Pack("a.txt\n", "hello", false)), -1);
}

TEST(LocatePayloadEndTest, SignedFileFindsTheEndMarkerBeforeTheCertificateTable) {
  const std::string unsignedFile = PeImage() + kPayload;
  const int32_t end = static_cast<int32_t>(unsignedFile.size()) - 7;
  for (int filler = 0; filler <= 7; ++filler)
    EXPECT_EQ(Locate(Sign(unsignedFile, filler)), end) << filler << " filler bytes";
  EXPECT_EQ(Locate(Sign(unsignedFile, 8)), -1);
}

TEST(LocatePayloadEndTest, CertificateBytesWithoutDirectoryEntryCountAsUnsigned) {
  std::string file = PeImage() + kPayload;
  file.append(3, '\0');
  file.append(64, '\x5A');  // appended, but entry 4 stays zero
  EXPECT_EQ(Locate(file), -1);
}

struct HeaderCase {
  const char* what;
  PeOptions options;
  int32_t expected;  // -2: the unsigned answer (file size - 7)
};

class LocateHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(LocateHeaderTest, FollowsTheHeaderFields) {
  const HeaderCase& c = GetParam();
  // A signature the header may or may not be read far enough to see.
  std::string file = PeImage(c.options) + kPayload;
  const int32_t unsignedEnd = static_cast<int32_t>(file.size()) - 7;
  file = Sign(file, 3);
  const int32_t expected = c.expected == -2 ? unsignedEnd : c.expected;
  EXPECT_EQ(Locate(file), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, LocateHeaderTest,
    ::testing::Values(
        // No optional header: the unsigned check, which fails on a signed file.
        HeaderCase{"no optional header", PeOptions{0, 0x10B, 16, 1024}, -1},
        HeaderCase{"PE32+", PeOptions{224, 0x20B, 16, 1024}, -1},
        HeaderCase{"four directories", PeOptions{224, 0x10B, 4, 1024}, -1},
        HeaderCase{"PE32 signed", PeOptions{224, 0x10B, 16, 1024}, -2}));

TEST(LocatePayloadEndTest, CertificateOffsetNegativeWhenReadAsSignedCountsAsUnsigned) {
  // The offset is a 32-bit signed value: from 0x80000000 on it is negative,
  // and the file is then checked as unsigned (its last 7 bytes).
  const std::string unsignedFile = PeImage() + kPayload;
  const int32_t end = static_cast<int32_t>(unsignedFile.size()) - 7;
  for (uint32_t offset : {0x80000000u, 0xFFFFFFF2u, 0xFFFFFFFFu, 0x80000000u + 14u}) {
    std::string file = unsignedFile;
    test::SetCertificateOffset(file, static_cast<int32_t>(offset));
    EXPECT_EQ(Locate(file), end) << std::hex << offset;
    // A signed file's table is not looked for then: no final marker, no payload.
    std::string signedFile = Sign(unsignedFile, 3);
    test::SetCertificateOffset(signedFile, static_cast<int32_t>(offset));
    EXPECT_EQ(Locate(signedFile), -1) << std::hex << offset;
  }
}

TEST(LocatePayloadEndTest, RefusesFilesThatAreNotExecutables) {
  std::string noMz = PeImage() + kPayload;
  noMz[0] = 'X';
  EXPECT_EQ(Locate(noMz), -1);
  std::string noPe = PeImage() + kPayload;
  noPe[65] = 'X';
  EXPECT_EQ(Locate(noPe), -1);
  EXPECT_EQ(Locate("MZ"), -1);
  EXPECT_EQ(Locate(""), -1);
  std::string farPe = PeImage() + kPayload;
  farPe[0x3F] = '\x7F';  // PE header offset far past the end of the file
  EXPECT_EQ(Locate(farPe), -1);
}

}  // namespace
}  // namespace kx
