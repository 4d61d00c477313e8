/*
 * Tests the skin font, which CreateSkinFont makes once, SkinFont hands out and DestroySkinFont
 * deletes. TearDown destroys it after every test, so each test starts with no font. The cases
 * check the face, the weight, a height scaled from 11 pixels at 96 dpi, and that CopyFont gives a
 * separate font built from the same description.
 */
#include "skin/draw/skin_font.h"

#include <gtest/gtest.h>

#include <string>

namespace kx {
namespace {

// Fails the test, though it still returns, when GetObjectA copies nothing.
LOGFONTA Describe(HFONT font) {
  LOGFONTA description{};
  EXPECT_NE(::GetObjectA(font, sizeof description, &description), 0);
  return description;
}

// Vertical pixels per inch of the screen's DC.
int ScreenPixelsPerInch() {
  const WindowDC screen = WindowDC::Client(nullptr);
  return ::GetDeviceCaps(screen.get(), LOGPIXELSY);
}

class SkinFontTest : public testing::Test {
 protected:
  void TearDown() override { DestroySkinFont(); }
};

// 8 points are 11 pixels at 96 dpi; at other resolutions those 11 pixels
// scale like the rest of the design (14 at 120, 17 at 144, 22 at 192).
TEST_F(SkinFontTest, TahomaEightPointsAtTheScreensResolution) {
  CreateSkinFont();
  ASSERT_NE(SkinFont(), nullptr);
  const LOGFONTA d = Describe(SkinFont());
  EXPECT_EQ(std::string(d.lfFaceName), "Tahoma");
  // A negative height asks for the character height. At 120 dpi, MulDiv(11, 120, 96) = 13.75,
  // which rounds to 14; at 144 dpi, 16.5 rounds to 17.
  EXPECT_EQ(d.lfHeight, -::MulDiv(11, ScreenPixelsPerInch(), 96));
  EXPECT_EQ(d.lfWeight, FW_NORMAL);
  const int dpis[] = {96, 120, 144, 192}, heights[] = {-11, -14, -17, -22};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SkinFontHeightAt(dpis[i]), heights[i]) << dpis[i];
}

// A second CreateSkinFont keeps the existing handle. Destroying the font deletes the GDI object,
// so GetObjectType returns 0 for it. A second DestroySkinFont with no font left is tolerated.
TEST_F(SkinFontTest, LivesFromCreateToDestroy) {
  EXPECT_EQ(SkinFont(), nullptr);
  CreateSkinFont();
  const HFONT first = SkinFont();
  CreateSkinFont();
  EXPECT_EQ(SkinFont(), first);
  DestroySkinFont();
  EXPECT_EQ(SkinFont(), nullptr);
  EXPECT_EQ(::GetObjectType(first), 0u);
  DestroySkinFont();
}

TEST_F(SkinFontTest, CopyIsANewFontWithTheSameDescription) {
  CreateSkinFont();
  OwnedFont copy = CopyFont(SkinFont());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), SkinFont());
  const LOGFONTA original = Describe(SkinFont());
  const LOGFONTA copied = Describe(copy.get());
  EXPECT_EQ(std::string(copied.lfFaceName), original.lfFaceName);
  EXPECT_EQ(copied.lfHeight, original.lfHeight);
  // A null font gives an empty OwnedFont.
  EXPECT_FALSE(CopyFont(nullptr));
}

}  // namespace
}  // namespace kx
