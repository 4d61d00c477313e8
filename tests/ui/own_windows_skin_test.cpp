#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/resource_bitmap.h"
#include "framework/timer.h"
#include "platform/file_io.h"
#include "skin/controls/skin_control.h"
#include "skin/controls/skin_progress_bar.h"
#include "skin/skin_properties.h"
#include "tests/skin/memory_canvas.h"
#include "tests/skin/screen_grab.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

namespace kx {
namespace {

bool Has(HWND w, const char* property) { return GetPropA(w, property) != nullptr; }

// Ends the box's modal loop (with 99) should the test's own answer never come.
std::unique_ptr<TTimer> EndsTheLoopAfterAWhile(TfrmMsgBox& box) {
  auto safety = std::make_unique<TTimer>(nullptr);
  safety->SetInterval(5000);
  safety->OnTimer = [&box](TComponent*) { box.SetModalResult(99); };
  safety->SetEnabled(true);
  return safety;
}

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
  RECT window{}, r{};
  GetWindowRect(form->Handle(), &window);
  GetWindowRect(form->barInstall->Handle(), &r);
  OffsetRect(&r, -window.left, -window.top);
  test::MemoryCanvas screen(window.right - window.left, window.bottom - window.top, RGB(1, 2, 3));
  test::GrabScreen(form->Handle(), screen);
  const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
  const struct {
    const char* side;
    POINT at;
  } sides[] = {{"top", {midX, r.top}},
               {"bottom", {midX, r.bottom - 1}},
               {"left", {r.left, midY}},
               {"right", {r.right - 1, midY}}};
  for (const auto& s : sides) {
    EXPECT_EQ(screen.Pixel(s.at.x, s.at.y), RGB(0xAC, 0xA8, 0x99)) << s.side;
  }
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
  const auto safety = EndsTheLoopAfterAWhile(*box);
  EXPECT_EQ(box->Execute("Il file non esiste.", "Attenzione", MB_ICONSTOP), IDOK);
  EXPECT_TRUE(buttonSkinned);
  EXPECT_FALSE(panelSkinned);
  EXPECT_TRUE(frameMarked);
  EXPECT_EQ(frameFlags, 2);
}

std::wstring WideTextOf(HWND w) {
  wchar_t text[512] = {};
  const int n = GetWindowTextW(w, text, 512);
  return std::wstring(text, n > 0 ? n : 0);
}

// Skinning takes the windows over with the wide calls, so they stay Unicode
// windows: their texts keep what the ANSI code page lacks.
TEST(OwnWindowsSkinTest, SkinnedWindowsStayUnicodeWindowsWithTheirWholeTexts) {
  auto main = MakeForm<TfmMain>(nullptr);
  const std::string workDir = main->WorkDirectory();
  EXPECT_TRUE(IsWindowUnicode(main->Handle()));
  EXPECT_TRUE(IsWindowUnicode(main->barInstall->Handle()));
  main.reset();
  RemoveEmptyDirectory(workDir);

  auto box = MakeForm<TfrmMsgBox>(nullptr, nullptr);
  TTimer answer(nullptr);
  std::vector<HWND> windows;
  std::wstring caption, text, button;
  answer.SetInterval(50);
  answer.OnTimer = [&](TComponent*) {
    answer.SetEnabled(false);
    windows = {box->Handle(), box->pnlMessage->Handle(), box->btnButton1->Handle()};
    caption = WideTextOf(box->Handle());
    text = WideTextOf(box->pnlMessage->Handle());
    box->btnButton1->SetCaption("&\xCE\xA9k");  // "&Ωk"
    button = WideTextOf(box->btnButton1->Handle());
    box->SetModalResult(mrOk);
  };
  answer.SetEnabled(true);
  const auto safety = EndsTheLoopAfterAWhile(*box);
  // "C:\用户 临时 ü" in UTF-8 after the catalogue's Windows-1252, and a caption in Windows-1252.
  box->Execute("Gi\xE0 fatto:\r\nC:\\\xE7\x94\xA8\xE6\x88\xB7 \xE4\xB8\xB4\xE6\x97\xB6 \xC3\xBC", "Perch\xE9",
               MB_ICONSTOP);
  ASSERT_EQ(windows.size(), 3u);
  for (HWND w : windows) EXPECT_TRUE(IsWindowUnicode(w));
  EXPECT_EQ(caption, L"Perch\x00E9");
  EXPECT_EQ(text, L"Gi\x00E0 fatto:\r\nC:\\\x7528\x6237 \x4E34\x65F6 \x00FC");
  EXPECT_EQ(button, L"&\x03A9k");
}

// The pixels of a bitmap resource of the test program, top row first.
std::vector<COLORREF> ResourcePixels(const char* name, int& width, int& height) {
  const OwnedBitmap bitmap = LoadResourceBitmap(GetModuleHandleA(nullptr), name);
  std::vector<COLORREF> out;
  if (!bitmap) return out;
  BITMAP info = {};
  GetObjectA(bitmap.get(), sizeof info, &info);
  width = info.bmWidth;
  height = info.bmHeight;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap.get());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

// The caption's close button as the screen shows it: the skin draws it 12 x 12
// with its right edge 5 pixels in from the window's and its top 5 pixels down.
// True when every pixel of `name` but its key colour is there.
bool CloseButtonShows(const test::MemoryCanvas& screen, const char* name) {
  int width = 0, height = 0;
  const std::vector<COLORREF> pixels = ResourcePixels(name, width, height);
  if (pixels.empty()) return false;
  const COLORREF key = pixels[static_cast<size_t>((height - 1) * width)];  // bottom left
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF want = pixels[static_cast<size_t>(y * width + x)];
      if (want != key && screen.Pixel(screen.width() - 5 - width + x, 5 + y) != want) return false;
    }
  return true;
}

TEST(OwnWindowsSkinTest, AMessageBoxWithoutCancelDrawsItsCloseButtonDisabled) {
  struct Row {
    unsigned flags;
    const char* shown;
  };
  for (const Row& r : {Row{MB_ICONSTOP, "BT_CLOSE_E"}, Row{MB_YESNO, "BT_CLOSE_D"},
                       Row{MB_ABORTRETRYIGNORE, "BT_CLOSE_D"}, Row{MB_YESNOCANCEL, "BT_CLOSE_E"}}) {
    auto box = MakeForm<TfrmMsgBox>(nullptr, nullptr);
    TTimer answer(nullptr);
    bool shown = false, other = true;
    answer.SetInterval(50);
    answer.OnTimer = [&](TComponent*) {
      answer.SetEnabled(false);
      RECT window{};
      GetWindowRect(box->Handle(), &window);
      // The frame painted now, not whenever a loaded machine gets to it.
      RedrawWindow(box->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
      test::MemoryCanvas screen(window.right - window.left, window.bottom - window.top, RGB(1, 2, 3));
      test::GrabScreen(box->Handle(), screen);
      shown = CloseButtonShows(screen, r.shown);
      other = CloseButtonShows(screen, std::string(r.shown) == "BT_CLOSE_E" ? "BT_CLOSE_D" : "BT_CLOSE_E");
      box->SetModalResult(mrOk);
    };
    answer.SetEnabled(true);
    const auto safety = EndsTheLoopAfterAWhile(*box);
    box->Execute("Il file non esiste.", "Attenzione", r.flags);
    EXPECT_TRUE(shown) << r.flags << ": " << r.shown;
    EXPECT_FALSE(other) << r.flags;
  }
}

}  // namespace
}  // namespace kx
