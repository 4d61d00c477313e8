// How often a container lays out its children when it is resized or moved:
// one pass per resize, none for a move, and the children end where a single
// pass puts them.
#include <gtest/gtest.h>

#include <string>

#include "framework/form.h"
#include "framework/std_controls.h"

namespace kx {
namespace {

// A windowless control that counts how often it is placed: every alignment
// pass of its parent sets the bounds of each aligned child once.
class TPlacementProbe : public TControl {
  KX_CLASS(TPlacementProbe, TControl)
 public:
  using TControl::TControl;
  void SetBounds(int left, int top, int width, int height) override {
    ++placed;
    TControl::SetBounds(left, top, width, height);
  }
  int placed = 0;
};

// A 300 x 200 client area with a free 100 x 80 panel and a panel that fills it.
class TfmAlignHost : public TForm {
  KX_CLASS(TfmAlignHost, TForm)
 public:
  using TForm::TForm;
  TPanel *pnlFree = nullptr, *pnlFill = nullptr;

 protected:
  std::string DescriptionText() override {
    return "object f: TfmAlignHost\n"
           "  BorderStyle = bsSizeable\n"
           "  ClientWidth = 300\n"
           "  ClientHeight = 200\n"
           "  object pnlFree: TPanel\n"
           "    Left = 10\n"
           "    Top = 10\n"
           "    Width = 100\n"
           "    Height = 80\n"
           "    BevelOuter = bvNone\n"
           "  end\n"
           "  object pnlFill: TPanel\n"
           "    Align = alClient\n"
           "    BevelOuter = bvNone\n"
           "  end\n"
           "end";
  }
  void BindFields() override {
    Bind(pnlFree, "pnlFree");
    Bind(pnlFill, "pnlFill");
  }
};

enum class Holder { Form, FreePanel, FillPanel };
enum class Change { Bounds, ClientSize, WindowPos, Move };

// The control that is resized or moved: the free panel, or else the form.
TWinControl& Changed(TfmAlignHost& form, Holder holder) {
  if (holder == Holder::FreePanel) return *form.pnlFree;
  return form;
}

// Grows the control by 20 x 10, or moves it by 5 x 5.
void Apply(TfmAlignHost& form, Holder holder, Change change) {
  TWinControl& c = Changed(form, holder);
  switch (change) {
    case Change::Bounds:
      c.SetBounds(c.Left(), c.Top(), c.Width() + 20, c.Height() + 10);
      break;
    case Change::ClientSize:
      form.SetClientSize(form.ClientWidth() + 20, form.ClientHeight() + 10);
      break;
    case Change::WindowPos:  // as when the user drags the frame
      SetWindowPos(c.Handle(), nullptr, 0, 0, c.Width() + 20, c.Height() + 10,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case Change::Move:
      c.SetBounds(c.Left() + 5, c.Top() + 5, c.Width(), c.Height());
      break;
  }
}

struct PassCase {
  const char* what;
  Holder holder;
  bool window;  // shown with windows, or not made yet
  Change change;
  int passes;
  int width, height;  // where the probe ends
};

TEST(AlignmentPassTest, AResizeLaysOutOnceAndAMoveNotAtAll) {
  const PassCase cases[] = {
      {"form resized by its bounds", Holder::Form, true, Change::Bounds, 1, 320, 210},
      {"form resized by its client size", Holder::Form, true, Change::ClientSize, 1, 320, 210},
      {"form resized through its window", Holder::Form, true, Change::WindowPos, 1, 320, 210},
      {"form without a window resized", Holder::Form, false, Change::ClientSize, 1, 320, 210},
      {"panel resized by its bounds", Holder::FreePanel, true, Change::Bounds, 1, 120, 90},
      {"panel without a window resized", Holder::FreePanel, false, Change::Bounds, 1, 120, 90},
      {"filling panel of a resized form", Holder::FillPanel, true, Change::Bounds, 1, 320, 210},
      {"filling panel of a form resized through its window", Holder::FillPanel, true,
       Change::WindowPos, 1, 320, 210},
      {"form moved", Holder::Form, true, Change::Move, 0, 300, 200},
      {"panel moved", Holder::FreePanel, true, Change::Move, 0, 100, 80},
  };
  for (const PassCase& c : cases) {
    auto form = MakeForm<TfmAlignHost>(nullptr);
    TWinControl* holder = c.holder == Holder::Form        ? static_cast<TWinControl*>(form.get())
                          : c.holder == Holder::FreePanel ? form->pnlFree
                                                          : form->pnlFill;
    auto* probe = new TPlacementProbe(form.get());  // the form owns it
    probe->SetParent(holder);
    probe->SetAlign(alClient);
    if (c.window) form->Show();
    ASSERT_EQ(form->HandleAllocated(), c.window) << c.what;
    probe->placed = 0;
    Apply(*form, c.holder, c.change);
    EXPECT_EQ(probe->placed, c.passes) << c.what;
    EXPECT_EQ(probe->Width(), c.width) << c.what;
    EXPECT_EQ(probe->Height(), c.height) << c.what;
  }
}

}  // namespace
}  // namespace kx
