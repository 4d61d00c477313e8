/*
 * Turns framework colours into GDI colours and wraps fonts, bitmaps, pictures and canvases around
 * GDI handles. TFont keeps its description and builds its HFONT only when Handle() is asked for,
 * dropping it whenever a field the handle depends on changes; OnChange tells the owner after each
 * change. TBitmap loads through LoadResourceBitmap and keeps the size it read. TPicture shows an
 * icon in preference to its bitmap. TCanvas draws on a device context it does not own, selecting
 * its font only for the call that needs it.
 */
#include "framework/graphics.h"

#include <map>
#include <utility>

#include "framework/resource_bitmap.h"
#include "platform/file_io.h"
#include "platform/system_library.h"
#include "platform/wide_path_win32.h"

namespace kx {

// A top byte of exactly 0x80 sends the low byte to GetSysColor: clBtnFace (0x8000000F) reads
// system colour 15. Any other value keeps its low three bytes, so clRed (0x0000FF) passes
// unchanged.
COLORREF ColorToRGB(TColor color) {
  if ((color & 0xFF000000u) == 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
  return color & 0x00FFFFFFu;
}

bool IdentToColor(const std::string& ident, TColor& color) {
  // Built on first call. Lookup is exact, so "clbtnface" is not found, and `color` is left
  // untouched when false is returned.
  static const std::map<std::string, TColor> kColors = {
      {"clBlack", clBlack},         {"clWhite", clWhite},         {"clRed", clRed},
      {"clNone", clNone},           {"clWindow", clWindow},       {"clWindowText", clWindowText},
      {"clBtnFace", clBtnFace},     {"clBtnShadow", clBtnShadow}, {"clBtnText", clBtnText},
      {"clBtnHighlight", clBtnHighlight}, {"clScrollBar", clScrollBar}};
  const auto it = kColors.find(ident);
  if (it == kColors.end()) return false;
  color = it->second;
  return true;
}

int ScreenPixelsPerInch() {
  // Read once per process; without a screen DC the answer is 96.
  static const int ppi = [] {
    WindowDC screen = WindowDC::Client(nullptr);
    return screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  }();
  return ppi;
}

TFont::TFont() = default;

// Drops the cached handle so the next Handle() builds one from the new fields, then notifies.
// SetName, SetHeight, SetStyle and Assign come through here; SetColor does not.
void TFont::Changed() {
  handle_.reset();
  if (OnChange) OnChange();
}

void TFont::SetName(const std::string& name) {
  // An equal value returns early, keeping the handle and firing no OnChange.
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

// Points become a negative pixel height: 8 points at 96 ppi gives -MulDiv(8, 96, 72) = -11, with
// MulDiv rounding 10.67 up.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ScreenPixelsPerInch(), 72)); }

void TFont::SetStyle(unsigned style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  if (OnChange) OnChange();  // the handle does not depend on the colour
}

void TFont::Assign(const TFont& other) {
  if (SameAs(other)) return;
  name_ = other.name_;
  height_ = other.height_;
  style_ = other.style_;
  color_ = other.color_;
  Changed();
}

bool TFont::SameAs(const TFont& o) const {
  return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ && color_ == o.color_;
}

HFONT TFont::Handle() const {
  // Built lazily. If CreateFontIndirectA fails, the handle stays null and the next call tries
  // again.
  if (!handle_) {
    LOGFONTA lf = {};
    lf.lfHeight = height_;
    lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
    lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    // lstrcpynA copies at most LF_FACESIZE - 1 characters and ends with NUL, so a longer name is
    // cut.
    lstrcpynA(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
    handle_.reset(CreateFontIndirectA(&lf));
  }
  return handle_.get();
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const std::string& name) {
  OwnedBitmap loaded = LoadResourceBitmap(instance, name);
  // Throws before handle_ is touched, so a failed load keeps the previous bitmap and size.
  if (!loaded) throw Error("Bitmap resource \"" + name + "\" not found");
  handle_ = std::move(loaded);
  BITMAP info = {};
  GetObjectA(handle_.get(), sizeof info, &info);
  width_ = info.bmWidth;
  height_ = info.bmHeight;
}

COLORREF TBitmap::Pixel(int x, int y) const {
  if (!handle_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  MemoryDC dc(CreateCompatibleDC(nullptr));
  // `select` is declared after `dc`, so it is destroyed first and takes the bitmap back out before
  // the DC is deleted.
  ScopedSelect select(dc.get(), handle_.get());
  return GetPixel(dc.get(), x, y);
}

void TBitmap::Draw(HDC target, int x, int y, bool transparent) const {
  if (!handle_) return;
  MemoryDC dc(CreateCompatibleDC(target));
  ScopedSelect select(dc.get(), handle_.get());
  if (transparent) {
    // The key colour is the bottom-left pixel of the bitmap.
    const COLORREF key = GetPixel(dc.get(), 0, height_ - 1);
    using Blt = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
    // Looked up once in msimg32. When it is not found, a transparent draw paints nothing.
    static const auto transparentBlt = SystemFunctionAs<Blt>("msimg32.dll", "TransparentBlt");
    if (transparentBlt) transparentBlt(target, x, y, width_, height_, dc.get(), 0, 0, width_, height_, key);
  } else {
    BitBlt(target, x, y, width_, height_, dc.get(), 0, 0, SRCCOPY);
  }
}

void TPicture::SetIcon(HICON icon) {
  icon_ = icon;
  iconSize_ = 0;
  ownedIcon_.reset();
  Changed();
}

void TPicture::SetIcon(OwnedIcon icon, int size) {
  icon_ = icon.get();
  iconSize_ = size;
  ownedIcon_ = std::move(icon);
  Changed();
}

int TPicture::Width() const {
  // An icon wins over the bitmap; an unsized icon reports the system icon metric.
  if (icon_) return iconSize_ ? iconSize_ : GetSystemMetrics(SM_CXICON);
  return bitmap_.Width();
}

int TPicture::Height() const {
  if (icon_) return iconSize_ ? iconSize_ : GetSystemMetrics(SM_CYICON);
  return bitmap_.Height();
}

void TPicture::Draw(HDC dc, int x, int y, bool transparent) const {
  // A sized icon is stretched to iconSize_ square and an unsized one drawn at the system size. The
  // bitmap is drawn only when there is no icon.
  if (icon_ && iconSize_) {
    DrawIconEx(dc, x, y, icon_, iconSize_, iconSize_, 0, nullptr, DI_NORMAL);
    return;
  }
  if (icon_) {
    DrawIcon(dc, x, y, icon_);
    return;
  }
  bitmap_.Draw(dc, x, y, transparent);
}

void TCanvas::FillRect(const RECT& r, TColor color) {
  OwnedBrush brush(CreateSolidBrush(ColorToRGB(color)));
  ::FillRect(dc_, &r, brush.get());
}

SIZE TCanvas::TextExtent(const std::string& text) {
  SIZE size = {0, 0};
  // The font is selected just for this measurement. A failed measurement leaves 0 by 0.
  ScopedSelect font(dc_, font_.Handle());
  const WideString wide = WideWindowText(text);
  GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
  return size;
}

}  // namespace kx
