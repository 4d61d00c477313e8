// A message joins the catalogue's Windows-1252 text with a UTF-8 path and the
// system's reason: the box shows both with their real characters.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "framework/graphic_controls.h"
#include "tests/ui/box_run.h"
#include "ui/message_box.h"

namespace kx {
namespace {

using box_test::BoxRun;

// "Si \xe8 verificato" in Windows-1252 and a path in UTF-8 whose letters
// lie in the ANSI code page too.
const char kText[] =
    "Si \xe8 verificato un errore.\r\n\r\nCannot create file \"C:\\M\xc3\xa9nard\\perch\xc3\xa9.txt\". "
    "Sharing violation.";
const wchar_t kShown[] =
    L"Si \u00e8 verificato un errore.\r\n\r\nCannot create file \"C:\\M\u00e9nard\\perch\u00e9.txt\". "
    L"Sharing violation.";

// The text screen readers and test drivers read. The box's windows are ANSI
// windows: letters outside the ANSI code page arrive there as "?", while
// the label (below) draws them.
TEST(MessageTextTest, TheBoxCarriesTheRealCharacters) {
  BoxRun run(MB_ICONSTOP, kText);
  std::wstring carried;
  run.Run([&](TfrmMsgBox& box) {
    wchar_t text[512] = {};
    GetWindowTextW(box.pnlMessage->Handle(), text, 512);
    carried = text;
    box.SetModalResult(mrCancel);
  });
  EXPECT_EQ(carried, kShown);
}

// The label measures (and so draws) the characters the text stands for:
// read as bytes of the ANSI code page, the path's 13 letters would be 26.
TEST(MessageTextTest, ALabelDrawsTheRealCharacters) {
  const char utf8[] = "\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9 \xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1";
  const wchar_t wide[] = L"\u0414\u043c\u0438\u0442\u0440\u0438\u0439 \u03a9\u03bc\u03ad\u03b3\u03b1";
  TLabel label(nullptr);
  label.SetCaption(utf8);
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, label.Font().Handle());
  SIZE expected = {};
  GetTextExtentPoint32W(screen, wide, static_cast<int>(wcslen(wide)), &expected);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(label.TextExtent().cx, expected.cx);
}

}  // namespace
}  // namespace kx
