// The test screen shows the faces a Windows user sees: the skin's font is
// really Tahoma (not a stand-in of another shape), its bold face is there,
// Marlett, which native captions draw their buttons with, MS Sans Serif, the
// main window's form font, and an Arial with Arial's widths, the heading's.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/gdi_handles.h"
#include "skin/draw/skin_font.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

struct Face {
  std::string face;      // GetTextFace: the face the font mapper chose
  std::string style;     // from the font file: tells a real bold from a made-up one
};

Face FaceOf(HFONT font) {
  const WindowDC screen = WindowDC::Client(nullptr);
  const ScopedSelect selected(screen.get(), font);
  Face f;
  char face[LF_FACESIZE] = {};
  if (GetTextFaceA(screen.get(), sizeof face, face) > 0) f.face = face;
  const UINT size = GetOutlineTextMetricsA(screen.get(), 0, nullptr);
  if (size == 0) return f;
  std::vector<char> metrics(size);
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(metrics.data());
  if (GetOutlineTextMetricsA(screen.get(), size, otm) == 0) return f;
  f.style = metrics.data() + reinterpret_cast<UINT_PTR>(otm->otmpStyleName);
  return f;
}

TEST(ScreenFonts, TheSkinsFontIsTahoma) {
  CreateSkinFont();
  const Face f = FaceOf(SkinFont());
  DestroySkinFont();
  EXPECT_EQ(f.face, "Tahoma");
  EXPECT_EQ(f.style, "Regular");
}

struct FontCase {
  const char* name;
  const char* request;
  int weight;
  BYTE charset;
  const char* face;
  const char* style;
};

std::ostream& operator<<(std::ostream& os, const FontCase& c) { return os << c.name; }

class InstalledFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(InstalledFont, ResolvesToItself) {
  const FontCase& c = GetParam();
  const OwnedFont font(CreateFontA(-11, 0, 0, 0, c.weight, FALSE, FALSE, FALSE, c.charset,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH, c.request));
  ASSERT_TRUE(font);
  const Face f = FaceOf(font.get());
  EXPECT_EQ(f.face, c.face);
  EXPECT_EQ(f.style, c.style);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, InstalledFont,
    ::testing::Values(
        FontCase{"Tahoma", "Tahoma", FW_NORMAL, DEFAULT_CHARSET, "Tahoma", "Regular"},
        FontCase{"TahomaBold", "Tahoma", FW_BOLD, DEFAULT_CHARSET, "Tahoma", "Bold"},
        FontCase{"Marlett", "Marlett", FW_NORMAL, SYMBOL_CHARSET, "Marlett", "Regular"},
        // A bitmap font, as on Windows: no outline, so no style name.
        FontCase{"MsSansSerif", "MS Sans Serif", FW_NORMAL, DEFAULT_CHARSET, "MS Sans Serif", ""},
        FontCase{"Arial", "Arial", FW_NORMAL, DEFAULT_CHARSET, "Arial", "Regular"},
        FontCase{"ArialBold", "Arial", FW_BOLD, DEFAULT_CHARSET, "Arial", "Bold"}),
    test::CaseName());

struct WidthCase {
  const char* name;
  int weight;
  int space, a, i, m, W;  // advance widths in font units, 2048 to the em
};

std::ostream& operator<<(std::ostream& os, const WidthCase& c) { return os << c.name; }

class ArialWidths : public ::testing::TestWithParam<WidthCase> {};

// A face that only answers to the name would still measure the heading wider
// than its label: the letters must have Arial's own widths.
TEST_P(ArialWidths, AreArialsOwn) {
  const WidthCase& c = GetParam();
  const OwnedFont font(CreateFontA(-2048, 0, 0, 0, c.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH, "Arial"));
  ASSERT_TRUE(font);
  const WindowDC screen = WindowDC::Client(nullptr);
  const ScopedSelect selected(screen.get(), font.get());
  const auto width = [&](char ch) {
    INT w = 0;
    GetCharWidth32A(screen.get(), static_cast<unsigned char>(ch), static_cast<unsigned char>(ch), &w);
    return w;
  };
  EXPECT_EQ(width(' '), c.space);
  EXPECT_EQ(width('a'), c.a);
  EXPECT_EQ(width('i'), c.i);
  EXPECT_EQ(width('m'), c.m);
  EXPECT_EQ(width('W'), c.W);
}

INSTANTIATE_TEST_SUITE_P(Faces, ArialWidths,
                         ::testing::Values(WidthCase{"Regular", FW_NORMAL, 569, 1139, 455, 1706, 1933},
                                           WidthCase{"Bold", FW_BOLD, 569, 1139, 569, 1821, 1933}),
                         test::CaseName());

}  // namespace
}  // namespace kx
