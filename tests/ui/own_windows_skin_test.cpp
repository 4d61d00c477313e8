#include <gtest/gtest.h>

#include "framework/timer.h"
#include "platform/file_io.h"
#include "skin/controls/skin_control.h"
#include "skin/controls/skin_progress_bar.h"
#include "skin/skin_properties.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

namespace kx {
namespace {

bool Has(HWND w, const char* property) { return GetPropA(w, property) != nullptr; }

TEST(OwnWindowsSkinTest, MainWindowMarksItselfAndSkinsItsProgressBar) {
  auto form = MakeForm<TfmMain>(nullptr);
  const std::string workDir = form->WorkDirectory();
  const HWND window = form->Handle();
  EXPECT_TRUE(Has(window, kPropSkinWnd));
  EXPECT_FALSE(Has(window, kPropOldWndProc));  // its frame stays native
  EXPECT_TRUE(Has(form->barInstall->Handle(), kPropControl));
  EXPECT_NE(dynamic_cast<TSkinProgressBar*>(SkinControlOf(form->barInstall->Handle())), nullptr);
  EXPECT_FALSE(Has(form->pnlControl->Handle(), kPropControl));
  EXPECT_FALSE(Has(form->pnlLeft->Handle(), kPropControl));
  EXPECT_EQ(form->pnlControl->BevelOuter(), bvNone);
  EXPECT_EQ(form->pnlControl->Font().Name(), "Tahoma");
  EXPECT_EQ(form->lblOperazione->Font().Name(), "Tahoma");  // follows its panel
  EXPECT_EQ(form->lblInstallazioneKX5->Font().Name(), "Arial");

  // Destroyed: the mark goes with the window's own destruction handler.
  form->BeforeDestruction();
  EXPECT_FALSE(IsWindow(window) && Has(window, kPropSkinWnd));
  form.reset();
  RemoveEmptyDirectory(workDir);
}

// The main window as a person sees it during a run: its progress bar has
// the skin's outline (#ACA899) on all four sides, read from the screen.
TEST(OwnWindowsSkinTest, MainWindowsProgressBarShowsItsOutlineOnAllFourSides) {
  auto form = MakeForm<TfmMain>(nullptr);
  const std::string workDir = form->WorkDirectory();
  form->OnActivate = nullptr;  // shown, it must not start a run of the test program
  form->SetVisible(true);
  form->SetProgressRange(100);
  form->SetProgressPosition(40);
  const HWND bar = form->barInstall->Handle();
  RedrawWindow(form->Handle(), nullptr, nullptr,
               RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  for (int i = 0; i < 5; ++i) {  // time for the picture to reach the display
    form->ProcessMessages();
    Sleep(20);
  }
  RECT r{};
  GetWindowRect(bar, &r);
  const HDC screen = GetDC(nullptr);
  const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
  const struct {
    const char* side;
    POINT at;
  } sides[] = {{"top", {midX, r.top}},
               {"bottom", {midX, r.bottom - 1}},
               {"left", {r.left, midY}},
               {"right", {r.right - 1, midY}}};
  for (const auto& s : sides) {
    EXPECT_EQ(GetPixel(screen, s.at.x, s.at.y), RGB(0xAC, 0xA8, 0x99)) << s.side;
  }
  ReleaseDC(nullptr, screen);
  form.reset();
  RemoveEmptyDirectory(workDir);
}

TEST(OwnWindowsSkinTest, MessageBoxIsSkinnedWholeWithACloseButtonOnly) {
  auto box = MakeForm<TfrmMsgBox>(nullptr, nullptr);
  TTimer answer(nullptr);
  bool buttonSkinned = false, panelSkinned = true, frameMarked = false;
  int frameFlags = 0;
  answer.SetInterval(50);
  answer.OnTimer = [&](TComponent*) {
    answer.SetEnabled(false);
    buttonSkinned = Has(box->btnButton1->Handle(), kPropControl);
    panelSkinned = Has(box->pnlButtons->Handle(), kPropControl) ||
                   Has(box->pnlButton1->Handle(), kPropControl);
    frameMarked = Has(box->Handle(), kPropSkinWnd) && Has(box->Handle(), kPropOldWndProc);
    frameFlags = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(box->Handle(), "WFLAG")));
    // The frame's close button: a release over it posts WM_CLOSE.
    PostMessageA(box->Handle(), WM_CLOSE, 0, 0);
  };
  answer.SetEnabled(true);
  TTimer safety(nullptr);
  safety.SetInterval(5000);
  safety.OnTimer = [&](TComponent*) { box->SetModalResult(99); };
  safety.SetEnabled(true);
  EXPECT_EQ(box->Execute("Il file non esiste.", "Attenzione", MB_ICONSTOP | MB_YESNO), IDNO);
  EXPECT_TRUE(buttonSkinned);
  EXPECT_FALSE(panelSkinned);
  EXPECT_TRUE(frameMarked);
  EXPECT_EQ(frameFlags, 2);
}

}  // namespace
}  // namespace kx
