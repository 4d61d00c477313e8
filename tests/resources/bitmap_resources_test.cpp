// The bitmap resources linked into an executable, loaded by name the way the
// windows and the skin load them (from the compressed picture bundle), and
// probed pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/gdi_handles.h"
#include "framework/resource_bitmap.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

constexpr COLORREF kKey = RGB(0xFF, 0x00, 0xFF);

// One bitmap resource selected into a memory DC.
class ResourceBitmap {
 public:
  explicit ResourceBitmap(const char* name)
      : bitmap_(LoadResourceBitmap(GetModuleHandleA(nullptr), name)),
        dc_(CreateCompatibleDC(nullptr)),
        selected_(dc_.get(), bitmap_.get()) {}

  bool loaded() const { return static_cast<bool>(bitmap_); }

  DIBSECTION Section() const {
    DIBSECTION section = {};
    if (GetObjectA(bitmap_.get(), sizeof section, &section) != sizeof section) return {};
    return section;
  }
  int width() const { return Section().dsBm.bmWidth; }
  int height() const { return Section().dsBm.bmHeight; }
  COLORREF Pixel(int x, int y) const { return GetPixel(dc_.get(), x, y); }

  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> all;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) all.push_back(Pixel(x, y));
    return all;
  }

 private:
  OwnedBitmap bitmap_;
  MemoryDC dc_;
  ScopedSelect selected_;
};

struct BitmapCase {
  const char* name;
  int width;
  int height;
  bool transparent;  // drawn leaving out its bottom-left pixel's colour
};

void PrintTo(const BitmapCase& c, std::ostream* out) { *out << c.name; }

const BitmapCase kBitmaps[] = {
    {"BANNER_TOP_IT", 166, 310, false},      {"BANNER_BOTTOM_IT", 166, 52, false},
    {"BANNER_TOP_ESTERO_EN", 166, 310, false}, {"BANNER_TOP_EN", 166, 310, false},
    {"BANNER_BOTTOM_EN", 166, 52, false},    {"BANNER_TOP_DE", 166, 310, false},
    {"BANNER_BOTTOM_DE", 166, 52, false},    {"BANNER_TOP_FR", 166, 310, false},
    {"BANNER_BOTTOM_FR", 166, 52, false},    {"BT_CLOSE_E", 12, 12, true},
    {"BT_CLOSE_D", 12, 12, true},            {"BT_RESTORE_E", 12, 12, true},
    {"BT_RESTORE_D", 12, 12, true},          {"BT_MAXIMIZE_E", 12, 12, true},
    {"BT_MAXIMIZE_D", 12, 12, true},         {"BT_MINIMIZE_E", 12, 12, true},
    {"BT_MINIMIZE_D", 12, 12, true},         {"BT_MARTELLETTO_E", 12, 12, true},
    {"CHECKBOX_EC", 13, 13, false},          {"CHECKBOX_EU", 13, 13, false},
    {"CHECKBOX_DC", 13, 13, false},          {"CHECKBOX_DU", 13, 13, false},
    {"RADIOBUTTON_EC", 11, 12, true},        {"RADIOBUTTON_EU", 11, 12, true},
    {"RADIOBUTTON_DC", 11, 12, true},        {"RADIOBUTTON_DU", 11, 12, true},
    {"COMBO_E", 8, 8, true},                 {"COMBO_D", 8, 8, true},
    // The banners the program shows, painted again at 125, 150 and 200 %.
    {"BANNER_TOP_IT@125", 208, 388, false},    {"BANNER_BOTTOM_IT@125", 208, 65, false},
    {"BANNER_TOP_IT@150", 249, 465, false},    {"BANNER_BOTTOM_IT@150", 249, 78, false},
    {"BANNER_TOP_IT@200", 332, 620, false},    {"BANNER_BOTTOM_IT@200", 332, 104, false},
    {"BANNER_TOP_ESTERO_EN@125", 208, 388, false}, {"BANNER_BOTTOM_EN@125", 208, 65, false},
    {"BANNER_TOP_ESTERO_EN@150", 249, 465, false}, {"BANNER_BOTTOM_EN@150", 249, 78, false},
    {"BANNER_TOP_ESTERO_EN@200", 332, 620, false}, {"BANNER_BOTTOM_EN@200", 332, 104, false},
    // The caption buttons at 125, 150 and 200 %, transparent like the design's.
    {"BT_CLOSE_E@125", 15, 15, true},       {"BT_RESTORE_D@125", 15, 15, true},
    {"BT_CLOSE_D@150", 18, 18, true},       {"BT_MINIMIZE_E@150", 18, 18, true},
    {"BT_MAXIMIZE_E@200", 24, 24, true},    {"BT_MARTELLETTO_E@200", 24, 24, true},
};

class BitmapResourceTest : public testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapResourceTest, LoadsByNameWithItsSizeAt24Bits) {
  const BitmapCase& c = GetParam();
  ResourceBitmap bitmap(c.name);
  ASSERT_TRUE(bitmap.loaded());
  const DIBSECTION section = bitmap.Section();
  EXPECT_EQ(c.width, section.dsBm.bmWidth);
  EXPECT_EQ(c.height, section.dsBm.bmHeight);
  EXPECT_EQ(24, section.dsBm.bmBitsPixel);
}

TEST_P(BitmapResourceTest, OnlyTransparentOnesCarryTheKeyColour) {
  const BitmapCase& c = GetParam();
  ResourceBitmap bitmap(c.name);
  ASSERT_TRUE(bitmap.loaded());
  if (c.transparent) {
    // The left-out colour frames the shape and never reaches its middle.
    EXPECT_EQ(kKey, bitmap.Pixel(0, c.height - 1));
    EXPECT_NE(kKey, bitmap.Pixel(c.width / 2, c.height / 2));
  } else {
    // Drawn opaque, a key pixel would show as magenta.
    for (COLORREF pixel : bitmap.Pixels()) ASSERT_NE(kKey, pixel);
  }
}

// Test names are letters, digits and underscores: NAME@125 is NAME_at125.
std::string BitmapCaseName(const testing::TestParamInfo<BitmapCase>& info) {
  std::string name = info.param.name;
  const size_t at = name.find('@');
  if (at != std::string::npos) name.replace(at, 1, "_at");
  return name;
}

INSTANTIATE_TEST_SUITE_P(All, BitmapResourceTest, testing::ValuesIn(kBitmaps), BitmapCaseName);

// Pictures for different states must not be the same picture.
TEST(BitmapStatesTest, EachStateHasItsOwnPicture) {
  const std::pair<const char*, const char*> kPairs[] = {
      {"CHECKBOX_EC", "CHECKBOX_EU"},       {"CHECKBOX_DC", "CHECKBOX_DU"},
      {"CHECKBOX_EC", "CHECKBOX_DC"},       {"CHECKBOX_EU", "CHECKBOX_DU"},
      {"RADIOBUTTON_EC", "RADIOBUTTON_EU"}, {"RADIOBUTTON_DC", "RADIOBUTTON_DU"},
      {"RADIOBUTTON_EC", "RADIOBUTTON_DC"}, {"RADIOBUTTON_EU", "RADIOBUTTON_DU"},
      {"COMBO_E", "COMBO_D"},               {"BT_CLOSE_E", "BT_CLOSE_D"},
      {"BT_RESTORE_E", "BT_RESTORE_D"},     {"BT_MAXIMIZE_E", "BT_MAXIMIZE_D"},
      {"BT_MINIMIZE_E", "BT_MINIMIZE_D"},   {"BT_RESTORE_E", "BT_MAXIMIZE_E"},
      {"BT_MINIMIZE_E", "BT_MAXIMIZE_E"},   {"BT_MARTELLETTO_E", "BT_CLOSE_E"},
  };
  for (const auto& [first, second] : kPairs) {
    ResourceBitmap a(first);
    ResourceBitmap b(second);
    ASSERT_TRUE(a.loaded() && b.loaded()) << first << " " << second;
    EXPECT_NE(a.Pixels(), b.Pixels()) << first << " looks like " << second;
  }
}

// The mark of a checked box or radio button sits on its centre.
TEST(BitmapStatesTest, CheckedShowsAMarkAtTheCentre) {
  const std::pair<const char*, const char*> kPairs[] = {
      {"CHECKBOX_EC", "CHECKBOX_EU"}, {"CHECKBOX_DC", "CHECKBOX_DU"},
      {"RADIOBUTTON_EC", "RADIOBUTTON_EU"}, {"RADIOBUTTON_DC", "RADIOBUTTON_DU"}};
  for (const auto& [checked, unchecked] : kPairs) {
    ResourceBitmap on(checked);
    ResourceBitmap off(unchecked);
    ASSERT_TRUE(on.loaded() && off.loaded());
    const int x = on.width() / 2;
    const int y = on.height() / 2;
    EXPECT_NE(on.Pixel(x, y), off.Pixel(x, y)) << checked;
  }
}

// The window fills the banner column between the two pictures with the
// footer's top-left pixel: the top banner has to end in that colour, and the
// footer has to start in it, for the column to read as one band.
TEST(BannerColumnTest, FooterCornerContinuesTheTopBanner) {
  struct Column {
    const char* top;
    const char* bottom;
    int shownWidth;  // the column is a pixel narrower than the pictures: 165 at 96 dpi
  };
  const Column kColumns[] = {
      {"BANNER_TOP_IT", "BANNER_BOTTOM_IT", 165}, {"BANNER_TOP_ESTERO_EN", "BANNER_BOTTOM_EN", 165},
      {"BANNER_TOP_EN", "BANNER_BOTTOM_EN", 165}, {"BANNER_TOP_DE", "BANNER_BOTTOM_DE", 165},
      {"BANNER_TOP_FR", "BANNER_BOTTOM_FR", 165},
      {"BANNER_TOP_IT@125", "BANNER_BOTTOM_IT@125", 206}, {"BANNER_TOP_IT@150", "BANNER_BOTTOM_IT@150", 248},
      {"BANNER_TOP_IT@200", "BANNER_BOTTOM_IT@200", 330},
      {"BANNER_TOP_ESTERO_EN@125", "BANNER_BOTTOM_EN@125", 206},
      {"BANNER_TOP_ESTERO_EN@150", "BANNER_BOTTOM_EN@150", 248},
      {"BANNER_TOP_ESTERO_EN@200", "BANNER_BOTTOM_EN@200", 330}};
  for (const auto& [top_name, bottom_name, kShownWidth] : kColumns) {
    ResourceBitmap top(top_name);
    ResourceBitmap bottom(bottom_name);
    ASSERT_TRUE(top.loaded() && bottom.loaded()) << top_name;
    const COLORREF column = bottom.Pixel(0, 0);
    for (int x = 0; x < kShownWidth; ++x) {
      ASSERT_EQ(column, top.Pixel(x, top.height() - 1)) << top_name << " x=" << x;
      ASSERT_EQ(column, bottom.Pixel(x, 0)) << bottom_name << " x=" << x;
    }
  }
}

}  // namespace
}  // namespace kx
