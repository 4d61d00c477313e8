#include <gtest/gtest.h>

#include "framework/application.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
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
