#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/application.h"
#include "framework/resource_bitmap.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
#include "ui/banners.h"
#include "ui/main_window.h"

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

TEST_F(MainWindowTest, RefusesToClose) {
  bool canClose = true;
  form->FormCloseQuery(form.get(), canClose);
  EXPECT_FALSE(canClose);
  SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(form->Handle()));
  SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(form->Handle()));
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
