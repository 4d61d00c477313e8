// Every colour the skin paints with, pinned to the #RRGGBB it must show. The
// expected values are parsed from their text here, without the product's
// colour helpers, so a wrong constant and a wrong helper both show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "skin/frame/frame_palette.h"
#include "skin/draw/skin_palette.h"

namespace kx {
namespace {

struct PinCase {
  const char* name;
  std::uint32_t actual;
  const char* expected;  // "#RRGGBB", or "system 15" for a system colour
};

// The 32-bit value a colour text stands for: red in the lowest byte, then
// green, then blue; a system colour is its index under the top byte 0x80.
std::uint32_t ValueOf(const std::string& text) {
  if (text.rfind("system ", 0) == 0) return 0x80000000u | std::stoul(text.substr(7));
  const std::uint32_t rrggbb = std::stoul(text.substr(1), nullptr, 16);
  return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

std::string Hex8(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(v));
  return text;
}

TEST(PalettePinTest, EveryColourIsTheOneThePaletteNames) {
  const PinCase cases[] = {
      {"clSkinText", clSkinText, "#000000"},
      {"clSkinTextDisabled", clSkinTextDisabled, "#999999"},
      {"clSkinFaceDisabled", clSkinFaceDisabled, "system 15"},
      {"clSkinBorderDisabled", clSkinBorderDisabled, "#ACA892"},
      {"clSkinBorder", clSkinBorder, "#ACA899"},
      {"clSkinFacePressed", clSkinFacePressed, "#FFFFFF"},
      {"clSkinFaceHot", clSkinFaceHot, "#E3F1FF"},
      {"clSkinFaceHotShade", clSkinFaceHotShade, "#BFDFFF"},
      {"clSkinWindow", clSkinWindow, "#FAFAFA"},
      {"clSkinFaceShade", clSkinFaceShade, "#E7E7E7"},
      {"clSkinProgressTop", clSkinProgressTop, "#84C874"},
      {"clSkinProgressBottom", clSkinProgressBottom, "#7DC46C"},
      {"clSkinFrameActive", clSkinFrameActive, "#0065FD"},
      {"clSkinCaptionText", clSkinCaptionText, "#FFFFFF"},
      {"clSkinFrameInactive", clSkinFrameInactive, "#B9B9B9"},
      {"clSkinCaptionTextInactive", clSkinCaptionTextInactive, "#000000"},
      {"clSkinFrameDark", clSkinFrameDark, "#4F4F4F"},
      {"clSkinFrameOutline", clSkinFrameOutline, "#1F1F1F"},
      {"clSkinButtonEdges left", clSkinButtonEdges.left, "#A5C3EF"},
      {"clSkinButtonEdges top", clSkinButtonEdges.top, "#CEE7FF"},
      {"clSkinButtonEdges right", clSkinButtonEdges.right, "#9CBAEF"},
      {"clSkinButtonEdges bottom", clSkinButtonEdges.bottom, "#6B82EF"},
      {"clSkinProgressEdges left", clSkinProgressEdges.left, "#A4D498"},
      {"clSkinProgressEdges top", clSkinProgressEdges.top, "#C3E3BA"},
      {"clSkinProgressEdges right", clSkinProgressEdges.right, "#96CF89"},
      {"clSkinProgressEdges bottom", clSkinProgressEdges.bottom, "#83AE76"},
      {"clSkinCaptionActive c0", clSkinCaptionActive[0], "#7666EB"},
      {"clSkinCaptionActive c1", clSkinCaptionActive[1], "#4640AA"},
      {"clSkinCaptionActive c2", clSkinCaptionActive[2], "#1E1D61"},
      {"clSkinCaptionActive c3", clSkinCaptionActive[3], "#21215D"},
      {"clSkinCaptionActive c4", clSkinCaptionActive[4], "#4B4197"},
      {"clSkinCaptionInactive c0", clSkinCaptionInactive[0], "#E0E0E0"},
      {"clSkinCaptionInactive c1", clSkinCaptionInactive[1], "#D1D0DE"},
      {"clSkinCaptionInactive c2", clSkinCaptionInactive[2], "#9B99AE"},
      {"clSkinCaptionInactive c3", clSkinCaptionInactive[3], "#A7A7B1"},
      {"clSkinCaptionInactive c4", clSkinCaptionInactive[4], "#AAAAB2"},
      {"clSkinCaptionDark c0", clSkinCaptionDark[0], "#6E6E91"},
      {"clSkinCaptionDark c1", clSkinCaptionDark[1], "#39394B"},
      {"clSkinCaptionDark c2", clSkinCaptionDark[2], "#1A1A22"},
      {"clSkinCaptionDark c3", clSkinCaptionDark[3], "#1B1B23"},
      {"clSkinCaptionDark c4", clSkinCaptionDark[4], "#343444"},
  };
  for (const PinCase& c : cases) {
    EXPECT_EQ(Hex8(c.actual), Hex8(ValueOf(c.expected))) << c.name << " must be " << c.expected;
  }
}

// The parser itself, on values whose layout is known by heart.
TEST(PalettePinTest, ColourTextsReadRedLowest) {
  EXPECT_EQ(ValueOf("#ACA899"), 0x0099A8ACu);
  EXPECT_EQ(ValueOf("#0065FD"), 0x00FD6500u);
  EXPECT_EQ(ValueOf("system 15"), 0x8000000Fu);
}

}  // namespace
}  // namespace kx
