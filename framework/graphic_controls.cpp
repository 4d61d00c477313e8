/*
 * Paints and configures the non-windowed controls. TLabel draws its caption with DrawTextW and can
 * size itself to the measured text. TImage draws its picture at the top left or centred, and can
 * take the picture's size. TBevel draws etched or raised edges and lines. Each SetProperty handles
 * its own names and passes the rest to TControl, returning that answer, so an unknown name still
 * reaches ReadForm's error. Each also adds its role to TControl's screen-reader facts.
 */
#include "platform/file_io.h"
#include "framework/graphic_controls.h"

#include "framework/access_keys.h"
#include "framework/accessible_object.h"
#include "framework/dpi_scale.h"
#include "framework/form.h"
#include "framework/screen_dpi.h"
#include "framework/win_control.h"
#include "platform/wide_path_win32.h"

namespace kx {

// --- TLabel -----------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  SetParentColor(true);
  // A default 65 by 17 box, which AdjustBounds replaces when AutoSize is set.
  SetBounds(0, 0, 65, 17);
}

UINT TLabel::DrawFlags() const {
  UINT flags = DT_EXPANDTABS | DT_NOCLIP;
  if (wordWrap_) flags |= DT_WORDBREAK;
  // Without DT_NOPREFIX an ampersand underlines the next character and "&&" draws one ampersand.
  if (!showAccelChar_) flags |= DT_NOPREFIX;
  return flags;
}

// A caption may carry a UTF-8 path or system reason beside the catalogue's
// Windows-1252 (a message box's text): drawn wide, with its real characters.
static int DrawCaption(HDC dc, const std::string& caption, RECT* r, UINT flags) {
  const WideString text = WideWindowText(caption);
  return DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), r, flags);
}

// Above 96 dpi the text is drawn in an outline font, which can come out a
// few pixels wider than it measures (seen: 321 drawn against 315 measured
// at 120 dpi), and the label's edge would cut the last letter. The bitmap
// font of 96 dpi draws as it measures, so the design stays exact there.
static int OutlineSlack(int measured, int dpi) {
  // Example: at 120 dpi a 315-pixel measure gains 315/32 = 9 plus two pixels scaled to 120 dpi. At
  // 96 dpi or below nothing is added.
  return dpi > kDesignDpi ? measured / 32 + ScaleToDpi(2, dpi) : 0;
}

int TLabel::FontDpi() const {
  // With no form yet, as before parenting, the system dpi is used.
  const TForm* form = const_cast<TLabel*>(this)->ParentForm();
  return form ? form->Dpi() : SystemDpi();
}

SIZE TLabel::TextExtent() const {
  WindowDC screen = WindowDC::Client(nullptr);
  ScopedSelect font(screen.get(), const_cast<TFont&>(font_).Handle());
  // With word wrap the current width is fixed and DT_CALCRECT only finds the height. Without it,
  // width 0 lets the rectangle take the longest line.
  RECT r = {0, 0, wordWrap_ ? Width() : 0, 0};
  // An empty text still measures one line, as it would be drawn.
  const std::string text = Caption().empty() ? " " : Caption();
  DrawCaption(screen.get(), text, &r, DrawFlags() | DT_CALCRECT);
  const int width = r.right - r.left;
  return {width + OutlineSlack(width, FontDpi()), r.bottom - r.top};
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  const SIZE s = TextExtent();
  // A wrapping label keeps its width and follows the text only in height.
  SetBounds(Left(), Top(), wordWrap_ ? Width() : s.cx, s.cy);
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout layout) {
  layout_ = layout;
  Invalidate();
}

void TLabel::SetCaption(const std::string& caption) {
  TControl::SetCaption(caption);
  AdjustBounds();
  AnnounceNameChange(*this);
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustBounds();
}

void TLabel::Paint(HDC dc) {
  RECT r = {0, 0, Width(), Height()};
  if (!transparent_) {
    OwnedBrush brush(CreateSolidBrush(ColorToRGB(Color())));
    FillRect(dc, &r, brush.get());
  }
  ScopedSelect font(dc, font_.Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Enabled() ? font_.Color() : clBtnShadow));
  if (layout_ != tlTop) {
    RECT calc = r;
    DrawCaption(dc, Caption(), &calc, DrawFlags() | DT_CALCRECT);
    // Example: a height of 40 and a text height of 16 leave 24. Centred text starts at 12 and
    // bottom-aligned text at 24; text taller than the label gives a negative offset.
    const int free = Height() - (calc.bottom - calc.top);
    r.top += layout_ == tlCenter ? free / 2 : free;
  }
  DrawCaption(dc, Caption(), &r, DrawFlags());
}

bool TLabel::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "AutoSize") SetAutoSize(BoolValue(v, name));
  else if (name == "WordWrap") SetWordWrap(BoolValue(v, name));
  else if (name == "Transparent") SetTransparent(BoolValue(v, name));
  else if (name == "ShowAccelChar") showAccelChar_ = BoolValue(v, name);
  else if (name == "Layout")
    SetLayout(EnumAs<TTextLayout>(v, name, {{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}}));
  else return TControl::SetProperty(name, v, root);
  return true;
}

void TLabel::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TControl::DescribeForScreenReaders(facts);
  facts.role = arStaticText;
  facts.state |= asReadOnly;
  // The access key and the name without marks apply only when ampersands act as marks.
  if (!showAccelChar_) return;
  facts.accessKey = AccessKeyOf(facts.name);
  facts.name = WithoutAccessMarks(facts.name);
}

// --- TImage -----------------------------------------------------------------

TImage::TImage(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 105, 105);
  picture_.OnChange = [this] { PictureChanged(); };
}

void TImage::PictureChanged() {
  // An empty picture leaves the size as it was.
  if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  Invalidate();
}

void TImage::Paint(HDC dc) {
  if (picture_.Empty()) return;
  int x = 0, y = 0;
  if (center_) {
    // A picture larger than the control gets negative offsets, so it is cut evenly on both sides.
    x = (Width() - picture_.Width()) / 2;
    y = (Height() - picture_.Height()) / 2;
  }
  picture_.Draw(dc, x, y, transparent_);
}

bool TImage::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "AutoSize") SetAutoSize(BoolValue(v, name));
  else if (name == "Center") SetCenter(BoolValue(v, name));
  else if (name == "Transparent") SetTransparent(BoolValue(v, name));
  else return TControl::SetProperty(name, v, root);
  return true;
}

void TImage::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TControl::DescribeForScreenReaders(facts);
  facts.role = arGraphic;
}

// --- TBevel -----------------------------------------------------------------

TBevel::TBevel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::Paint(HDC dc) {
  // Raised swaps the two colours, so the same line pair reads as a ridge instead of a groove.
  const COLORREF dark = ColorToRGB(raised_ ? clBtnHighlight : clBtnShadow);
  const COLORREF light = ColorToRGB(raised_ ? clBtnShadow : clBtnHighlight);
  auto line = [dc](COLORREF color, int x1, int y1, int x2, int y2) {
    OwnedPen pen(CreatePen(PS_SOLID, 1, color));
    ScopedSelect select(dc, pen.get());
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
  };
  const int w = Width(), h = Height();
  switch (shape_) {
    case bsBottomLine:
      line(dark, 0, h - 2, w, h - 2);
      line(light, 0, h - 1, w, h - 1);
      break;
    case bsTopLine:
      line(dark, 0, 0, w, 0);
      line(light, 0, 1, w, 1);
      break;
    case bsLeftLine:
      line(dark, 0, 0, 0, h);
      line(light, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(dark, w - 2, 0, w - 2, h);
      line(light, w - 1, 0, w - 1, h);
      break;
    // Box and frame, and any other shape, draw a full rectangle edge.
    default: {
      RECT r = {0, 0, w, h};
      DrawEdge(dc, &r, raised_ ? EDGE_RAISED : EDGE_ETCHED, BF_RECT);
      break;
    }
  }
}

void TBevel::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TControl::DescribeForScreenReaders(facts);
  facts.role = arSeparator;
}

bool TBevel::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "Shape") {
    shape_ = EnumAs<TBevelShape>(v, name, {{"bsBox", bsBox}, {"bsFrame", bsFrame}, {"bsTopLine", bsTopLine},
                                           {"bsBottomLine", bsBottomLine}, {"bsLeftLine", bsLeftLine},
                                           {"bsRightLine", bsRightLine}});
    return true;
  }
  if (name == "Style") {
    // Any identifier other than bsRaised gives the lowered look.
    raised_ = IdentValue(v, name) == "bsRaised";
    return true;
  }
  return TControl::SetProperty(name, v, root);
}

}  // namespace kx
