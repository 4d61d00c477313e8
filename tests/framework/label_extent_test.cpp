// A label's measured extent holds its text as drawn, at the screen's dpi
// (96 here; 120, 144 and 192 through tests/ui/at_dpi.sh): above 96 dpi the
// outline font can draw a few pixels past what it measures.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "framework/gdi_handles.h"
#include "framework/screen_dpi.h"
#include "tests/framework/layout_form.h"
#include "tests/ui/expected_ppi.h"

namespace kx {
namespace {

// The message box's 8-point Tahoma at each dpi.
struct FontAtDpi {
  int dpi;
  int height;
};
constexpr FontAtDpi kFonts[] = {{96, -11}, {120, -14}, {144, -17}, {192, -22}};

// The rightmost column with ink when the label is drawn on white, or -1.
int RightmostInk(TLabel& label, int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  OwnedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  MemoryDC dc(CreateCompatibleDC(nullptr));
  if (!bitmap || !dc || !bits) return width;
  const ScopedSelect select(dc.get(), bitmap.get());
  const RECT all = {0, 0, width, height};
  FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  label.Paint(dc.get());
  GdiFlush();
  const auto* pixels = static_cast<const DWORD*>(bits);
  int right = -1;
  for (int y = 0; y < height; ++y)
    for (int x = right + 1; x < width; ++x)
      if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) right = x;
  return right;
}

TEST(LabelExtentTest, TheTextAsDrawnStaysInsideTheMeasuredExtent) {
  const int ppi = test::ExpectedPixelsPerInch() ? test::ExpectedPixelsPerInch() : 96;
  ASSERT_EQ(SystemDpi(), ppi) << "the screen is not at the dpi the run asked for";
  int height = 0;
  for (const FontAtDpi& f : kFonts)
    if (f.dpi == ppi) height = f.height;
  ASSERT_NE(height, 0) << "no font height for " << ppi << " dpi";
  auto form = MakeForm<TfmLayout>(nullptr);
  ASSERT_EQ(form->Dpi(), ppi);
  auto* label = new TLabel(form.get());  // the form owns it
  label->SetParent(form->pnlTop);
  label->SetTransparent(true);
  label->Font().SetName("Tahoma");
  label->Font().SetHeight(height);
  for (const char* text :
       {"Attenzione l'archivio risulta danneggiato.", "Impossibile avviare il programma di installazione.",
        "Si \xe8 verificato un'errore nell'accesso alla directory d'installazione.",
        "Das Archiv ist besch\xe4" "digt.", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"}) {
    label->SetCaption(text);
    const int right = RightmostInk(*label, label->Width() + 60, label->Height());
    EXPECT_LT(right, label->Width()) << ppi << " dpi: " << text;
  }
}

}  // namespace
}  // namespace kx
