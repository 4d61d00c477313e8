#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/dpi_scale.h"
#include "framework/gdi_handles.h"
#include "framework/resource_bitmap.h"
#include "framework/timer.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
#include "tests/skin/memory_canvas.h"
#include "tests/skin/screen_grab.h"
#include "tests/ui/expected_ppi.h"
#include "ui/banners.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

namespace kx {
namespace {

// The window is made but never shown: its first activation would start an
// installation run of the test program itself.
class MainWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    const std::string dir = form->WorkDirectory();
    form.reset();
    RemoveEmptyDirectory(dir);
  }
  TFormPtr<TfmMain> form = MakeForm<TfmMain>(nullptr);
};

TEST_F(MainWindowTest, TakesItsTextsFromTheMessageCatalogue) {
  EXPECT_EQ(Application().Title(), GetLangMsg(G_Lang_InstallazioneKX5));
  EXPECT_EQ(form->Caption(), Application().Title());
  EXPECT_EQ(form->lblInstallazioneKX5->Caption(), GetLangMsg(G_Lang_InstallazioneCalderion));
  EXPECT_EQ(form->lblDescrizione->Caption(), GetLangMsg(G_Lang_DescrizioneInstallazione));
  EXPECT_EQ(form->lblOperazione->Caption(), GetLangMsg(G_Lang_InstallazioneInCorso));
  EXPECT_EQ(form->lblStato->Caption(), "");
}

TEST_F(MainWindowTest, ShowsTheItalianBannersAndTheFootersColourInTheColumn) {
  const TBitmap& top = form->imgBanner->Picture().Bitmap();
  const TBitmap& footer = form->imgFooter->Picture().Bitmap();
  EXPECT_EQ(top.Width(), 166);
  EXPECT_EQ(top.Height(), 310);
  EXPECT_EQ(footer.Width(), 166);
  EXPECT_EQ(footer.Height(), 52);
  EXPECT_EQ(ColorToRGB(form->pnlLeft->Color()), footer.Pixel(0, 0));
  EXPECT_NE(form->pnlLeft->Color(), 0xFEFEFEu);
  EXPECT_EQ(form->imgFooter->Cursor(), crHandPoint);
}

// Every pixel of a bitmap, 32 bits each, top row first.
std::vector<uint32_t> Pixels(HBITMAP bitmap) {
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = info.bmWidth;
  bi.bmiHeader.biHeight = -info.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> out(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
  const HDC dc = GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), out.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  return out;
}

// The pixels of the executable's bitmap resource `name`, read beside the
// window's own loading.
std::vector<uint32_t> ResourcePixels(const char* name) {
  const kx::OwnedBitmap bitmap = kx::LoadResourceBitmap(GetModuleHandleA(nullptr), name);
  if (!bitmap) return {};
  return Pixels(bitmap.get());
}

TEST(BannerTest, OnlyTheItalianBuildShowsTheItalianBanners) {
  struct Row {
    const char* language;
    const char* top;
    const char* bottom;
  };
  const Row rows[] = {
      {"it", "BANNER_TOP_IT", "BANNER_BOTTOM_IT"},      {"en", "BANNER_TOP_ESTERO_EN", "BANNER_BOTTOM_EN"},
      {"de", "BANNER_TOP_ESTERO_EN", "BANNER_BOTTOM_EN"}, {"fr", "BANNER_TOP_ESTERO_EN", "BANNER_BOTTOM_EN"},
      {"", "BANNER_TOP_ESTERO_EN", "BANNER_BOTTOM_EN"},   {"IT", "BANNER_TOP_ESTERO_EN", "BANNER_BOTTOM_EN"},
  };
  for (const Row& r : rows) {
    EXPECT_STREQ(BannerNames(r.language).top, r.top) << r.language;
    EXPECT_STREQ(BannerNames(r.language).bottom, r.bottom) << r.language;
  }
}

TEST_F(MainWindowTest, ThisItalianBuildShowsTheItalianBannersPixelForPixel) {
  struct Row {
    TImage* image;
    const char* shown;
    const char* other;
  };
  const Row rows[] = {{form->imgBanner, "BANNER_TOP_IT", "BANNER_TOP_ESTERO_EN"},
                      {form->imgFooter, "BANNER_BOTTOM_IT", "BANNER_BOTTOM_EN"}};
  for (const Row& r : rows) {
    const std::vector<uint32_t> shown = Pixels(r.image->Picture().Bitmap().Handle());
    const std::vector<uint32_t> expected = ResourcePixels(r.shown);
    ASSERT_FALSE(expected.empty()) << r.shown;
    ASSERT_NE(expected, ResourcePixels(r.other)) << r.shown << " must differ from " << r.other;
    EXPECT_TRUE(shown == expected) << r.image->Name() << " does not show " << r.shown;
  }
}

TEST_F(MainWindowTest, SizesItsClientAreaByTheScreensPixelsPerInch) {
  form->FormShow(form.get());
  const int ppi = ScreenPixelsPerInch();
  EXPECT_EQ(form->ClientWidth(), MulDiv(500, ppi, 96));
  EXPECT_EQ(form->ClientHeight(), MulDiv(362, ppi, 96));
  EXPECT_EQ(form->pnlLeft->Width(), 165);
  if (ppi != 96) GTEST_SKIP() << "the layout figures below are for 96 dpi";
  // The right-hand panel lost 3 pixels of width and gained 2 of height.
  EXPECT_EQ(form->pnlControl->Width(), 333);
  EXPECT_EQ(form->pnlControl->Height(), 362);
  EXPECT_EQ(form->barInstall->Left(), 40);
  EXPECT_EQ(form->barInstall->Top(), 281);
  EXPECT_EQ(form->barInstall->Width(), 236);
  EXPECT_EQ(form->lblStato->Top(), 264);
  EXPECT_EQ(form->Panel1->Top(), 320);
}

// Lengths of the 96-dpi design at the window's dpi; controls anchored to the
// right or bottom move or grow by what their panel gained over the design.
void ExpectDesignScaled(TfmMain& form) {
  const auto px = [&form](int design) { return ScaleToDpi(design, form.Dpi()); };
  EXPECT_EQ(form.ClientWidth(), px(500));
  EXPECT_EQ(form.ClientHeight(), px(362));
  EXPECT_EQ(form.pnlLeft->Width(), px(165));
  EXPECT_EQ(form.pnlSeparatore->Width(), px(2));
  EXPECT_EQ(form.pnlSeparatore->Left(), px(165));
  const int panelWidth = form.pnlControl->Width(), panelHeight = form.pnlControl->Height();
  EXPECT_EQ(panelWidth, px(500) - px(165) - px(2));
  EXPECT_EQ(panelHeight, px(362));
  const int wider = panelWidth - px(336), taller = panelHeight - px(360);
  struct Row {
    TControl* control;
    int left, top, width, height;
    bool right, bottom;  // anchored there
  };
  const Row rows[] = {
      {form.lblInstallazioneKX5, 14, 18, 308, 25, true, false},
      {form.lblDescrizione, 16, 91, 306, 37, true, false},
      {form.lblOperazione, 22, 147, 281, 95, true, false},
      {form.lblStato, 24, 262, 303, 17, true, true},
      {form.barInstall, 40, 279, 239, 17, true, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.control->Left(), px(r.left)) << r.control->Name();
    EXPECT_EQ(r.control->Top(), px(r.top) + (r.bottom ? taller : 0)) << r.control->Name();
    EXPECT_EQ(r.control->Width(), px(r.width) + (r.right ? wider : 0)) << r.control->Name();
    EXPECT_EQ(r.control->Height(), px(r.height)) << r.control->Name();
  }
  EXPECT_EQ(form.Panel1->Height(), px(42));
  EXPECT_EQ(form.Panel1->Top(), panelHeight - px(42));
  EXPECT_EQ(form.lblDescrizione->Font().Height(), px(-11));
  // The banners painted for the scale: 166 x 310 and 166 x 52 at 96 dpi.
  EXPECT_EQ(form.imgBanner->Picture().Bitmap().Width(), px(166));
  EXPECT_EQ(form.imgBanner->Picture().Bitmap().Height(), px(310));
  EXPECT_EQ(form.imgFooter->Picture().Bitmap().Width(), px(166));
  EXPECT_EQ(form.imgFooter->Picture().Bitmap().Height(), px(52));
  EXPECT_EQ(form.lblInstallazioneKX5->Font().Height(), px(-21));
  // The skinned panel's labels take the skin's face at the form's height.
  EXPECT_EQ(form.lblOperazione->Font().Name(), "Tahoma");
  EXPECT_EQ(form.lblOperazione->Font().Height(), px(-11));
  // The form's own bitmap face does not grow past 96 dpi: its TrueType twin does.
  EXPECT_EQ(form.Font().Name(), form.Dpi() == 96 ? "MS Sans Serif" : "Microsoft Sans Serif");
}

// The height `label`'s text takes in its font, broken in its width.
int TextHeight(TLabel* label) {
  const WindowDC dc = WindowDC::Client(nullptr);
  const ScopedSelect font(dc.get(), label->Font().Handle());
  RECT r = {0, 0, label->Width(), 0};
  DrawTextA(dc.get(), label->Caption().c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  return r.bottom - r.top;
}

// Run at 96 dpi and again at 120, 144 and 192 (tests/ui/at_dpi.sh).
TEST_F(MainWindowTest, LaysOutTheDesignScaledToItsDpiAndEveryTextFits) {
  if (const int ppi = test::ExpectedPixelsPerInch()) {
    ASSERT_EQ(form->Dpi(), ppi);
  }
  form->FormShow(form.get());
  ExpectDesignScaled(*form);
  for (TLabel* label : {form->lblInstallazioneKX5, form->lblDescrizione, form->lblOperazione}) {
    EXPECT_LE(TextHeight(label), label->Height()) << label->Name() << ": " << label->Caption();
  }
}

// No second monitor here: the system's message is sent as it would come,
// with the new dpi and the rectangle the system suggests for it.
TEST_F(MainWindowTest, LaysItselfOutAgainOnAMonitorOfAnotherDpi) {
  form->FormShow(form.get());
  const int from = form->Dpi(), to = from == 192 ? 120 : 192;
  const RECT suggested = {40, 30, 40 + MulDiv(form->Width(), to, from), 30 + MulDiv(form->Height(), to, from)};
  SendMessageA(form->Handle(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(form->Dpi(), to);
  ExpectDesignScaled(*form);
  RECT now;
  GetWindowRect(form->Handle(), &now);
  EXPECT_EQ(now.left, 40);
  EXPECT_EQ(now.top, 30);
}

TEST_F(MainWindowTest, RefusesToClose) {
  bool canClose = true;
  form->FormCloseQuery(form.get(), canClose);
  EXPECT_FALSE(canClose);
  SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(form->Handle()));
  SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(form->Handle()));
}

// How many lines `text` takes in a label's font and width, broken at spaces
// as the label breaks it.
int LinesOf(TLabel* label, const std::string& text) {
  const WindowDC dc = WindowDC::Client(nullptr);
  const ScopedSelect font(dc.get(), label->Font().Handle());
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc.get(), &metrics);
  RECT r = {0, 0, label->Width(), 0};
  DrawTextA(dc.get(), text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  return (r.bottom - r.top) / metrics.tmHeight;
}

int TextWidth(TLabel* label) {
  const WindowDC dc = WindowDC::Client(nullptr);
  const ScopedSelect font(dc.get(), label->Font().Handle());
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc.get(), label->Caption().c_str(), static_cast<int>(label->Caption().size()), &size);
  return size.cx;
}

// Labels keep clear of the window's right edge, so that a face a few pixels
// wider than the one measured here still fits; the product's name stays on
// one line. Also run at 120 and 144 dpi.
TEST_F(MainWindowTest, MainWindowLabelsKeepClearOfTheRightEdge) {
  if (const int ppi = test::ExpectedPixelsPerInch()) {
    ASSERT_EQ(ScreenPixelsPerInch(), ppi);
  }
  form->FormShow(form.get());
  const int edge = form->pnlControl->Width();
  for (TLabel* label : {form->lblInstallazioneKX5, form->lblDescrizione, form->lblOperazione, form->lblStato}) {
    EXPECT_LE(label->Left() + label->Width(), edge - 8) << label->Name() << " ends at the window's edge";
  }
  TLabel* heading = form->lblInstallazioneKX5;
  EXPECT_LE(TextWidth(heading), heading->Width()) << heading->Caption();

  // "Calderion 6" whole: the text up to its end takes no more lines than up
  // to the space inside it.
  const std::string text = form->lblDescrizione->Caption();
  const std::string name = "Calderion 6";
  const size_t at = text.find(name);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(LinesOf(form->lblDescrizione, text.substr(0, at + name.size())),
            LinesOf(form->lblDescrizione, text.substr(0, at + name.find(' '))))
      << text << " breaks the name across lines";
}

// The caption's close button, found by asking the window what each point of
// its caption row is; empty when there is none.
RECT CloseButtonRect(HWND window) {
  RECT w;
  GetWindowRect(window, &w);
  const int row = w.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  RECT r = {0, 0, 0, 0};
  for (int x = w.left; x < w.right; ++x) {
    const LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, row));
    if (hit != HTCLOSE) continue;
    if (r.right == 0) r.left = x;
    r.right = x + 1;
  }
  if (r.right == 0) return r;
  for (r.top = row; SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(r.left, r.top - 1)) == HTCLOSE;) --r.top;
  for (r.bottom = row + 1; SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(r.left, r.bottom)) == HTCLOSE;)
    ++r.bottom;
  return r;
}

// The window refuses to close and shows it: the system menu's Close and the
// caption's close button are greyed, and neither Esc nor Alt+F4 closes it.
TEST_F(MainWindowTest, ShowsThatItRefusesToClose) {
  form->OnActivate = nullptr;  // shown, it must not start a run of the test program
  form->SetVisible(true);
  const HWND window = form->Handle();
  const UINT state = GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
  ASSERT_NE(state, static_cast<UINT>(-1)) << "the system menu has no Close";
  EXPECT_TRUE(state & MF_GRAYED);

  RECT outer{};
  GetWindowRect(window, &outer);
  test::MemoryCanvas screen(outer.right - outer.left, outer.bottom - outer.top, RGB(1, 2, 3));
  test::GrabScreen(window, screen);
  RECT button = CloseButtonRect(window);
  ASSERT_GT(button.right - button.left, 8) << "no close button in the caption";
  OffsetRect(&button, -outer.left, -outer.top);
  // Greyed, its cross is drawn in the shadow colour over a highlight copy;
  // live, in the button-text colour. The button's edges are left out.
  int text = 0, shadow = 0;
  for (int y = button.top + 2; y < button.bottom - 2; ++y)
    for (int x = button.left + 2; x < button.right - 2; ++x) {
      const COLORREF c = screen.Pixel(x, y);
      text += c == GetSysColor(COLOR_BTNTEXT);
      shadow += c == GetSysColor(COLOR_BTNSHADOW);
    }
  EXPECT_EQ(text, 0);
  EXPECT_GT(shadow, 4);

  struct Key {
    const char* what;
    UINT message;
    WPARAM key;
    LPARAM data;
  };
  for (const Key& k : {Key{"Esc", WM_KEYDOWN, VK_ESCAPE, 0}, Key{"Esc character", WM_CHAR, 27, 0},
                       Key{"Alt+F4", WM_SYSKEYDOWN, VK_F4, 0x20000000}}) {
    PostMessageA(window, k.message, k.key, k.data);
    for (int i = 0; i < 3; ++i) Application().ProcessMessages();
    EXPECT_TRUE(IsWindow(window) && IsWindowVisible(window)) << k.what;
  }
}

// What the "--nodelete" notice showed, read while it is up.
struct Notice {
  bool own = false;  // the program's own box, not the system's
  std::string caption, text;
  std::vector<std::string> buttons;
  HICON icon = nullptr;
  int frameFlags = -1;
};

BOOL CALLBACK FindSystemBox(HWND w, LPARAM found) {
  char name[16] = {};
  GetClassNameA(w, name, sizeof name);
  if (std::string(name) == "#32770") *reinterpret_cast<HWND*>(found) = w;
  return TRUE;
}

TEST(WorkDirectoryNoticeTest, IsTheProgramsOwnBoxWithTheInformationIcon) {
  Application().SetTitle("Installazione KX6");
  Notice seen;
  TTimer answer(nullptr);
  answer.SetInterval(100);
  // Every 100 ms until it has answered a box: a test that fails cannot hang.
  answer.OnTimer = [&](TComponent*) {
    auto* box = dynamic_cast<TfrmMsgBox*>(TWinControl::FindControl(FindWindowA("TfrmMsgBox", nullptr)));
    if (!box) {  // the system's box: answered, so that the test goes on
      HWND system = nullptr;
      EnumThreadWindows(GetCurrentThreadId(), FindSystemBox, reinterpret_cast<LPARAM>(&system));
      if (system) {
        answer.SetEnabled(false);
        PostMessageA(system, WM_COMMAND, IDOK, 0);
      }
      return;
    }
    answer.SetEnabled(false);
    seen.own = true;
    seen.caption = box->Caption();
    seen.text = box->lblMessage->Caption();
    for (TButton* b : {box->btnButton1, box->btnButton2, box->btnButton3})
      if (b->Showing()) seen.buttons.push_back(b->Caption());
    if (box->pnlBitmap->Showing()) seen.icon = box->imgBitmap->Picture().Icon();
    seen.frameFlags = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(box->Handle(), "WFLAG")));
    box->SetModalResult(mrOk);
  };
  answer.SetEnabled(true);
  ShowWorkDirectoryNotice("C:\\users\\root\\Temp\\KX1F3.tmp");
  ASSERT_TRUE(seen.own) << "the notice was not the program's own box";
  EXPECT_EQ(seen.caption, "Installazione KX6");
  EXPECT_EQ(seen.text, "Si prega di annotare il seguente path\r\nC:\\users\\root\\Temp\\KX1F3.tmp");
  EXPECT_EQ(seen.buttons, std::vector<std::string>{"&Ok"});
  EXPECT_EQ(seen.icon, LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_ASTERISK)));
  EXPECT_EQ(seen.frameFlags, 2);  // and a working close button
}

TEST_F(MainWindowTest, MadeAFreshEmptyWorkDirectoryInTheTempFolder) {
  const std::string dir = form->WorkDirectory();
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.rfind(temp, 0), 0u) << dir;
  EXPECT_EQ(dir.substr(std::string(temp).size(), 2), "KX");
  EXPECT_NE(dir.back(), '\\');
  EXPECT_TRUE(DirectoryExists(dir));
  EXPECT_TRUE(ListDirectory(dir).empty());
  EXPECT_FALSE(form->NoDelete());
  EXPECT_FALSE(form->Debug());
}

TEST_F(MainWindowTest, ReportsTheRunInItsStatusLineAndProgressBar) {
  TInstallHost& host = *form;
  host.SetStatus("Verifica elementi archivio...");
  host.SetProgressRange(5000000);
  host.SetProgressPosition(2500000);
  EXPECT_EQ(form->lblStato->Caption(), "Verifica elementi archivio...");
  EXPECT_EQ(form->barInstall->Max(), 5000000);
  EXPECT_EQ(form->barInstall->Min(), 0);
  EXPECT_EQ(form->barInstall->Position(), 2500000);
  int left = 0, top = 0;
  host.WindowOrigin(left, top);
  RECT r;
  GetWindowRect(form->Handle(), &r);
  EXPECT_EQ(left, r.left);
  EXPECT_EQ(top, r.top);
}

}  // namespace
}  // namespace kx
