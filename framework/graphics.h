// Colours, fonts, bitmaps, pictures and canvases of the framework.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/gdi_handles.h"

namespace kx {

// Red in the low byte; a top byte of 0x80 names a system colour (its index
// in the low byte) resolved through GetSysColor.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clScrollBar = 0x80000000;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clBtnHighlight = 0x80000014;

COLORREF ColorToRGB(TColor color);
// A colour identifier of the form descriptions ("clBtnFace"); false if unknown.
bool IdentToColor(const std::string& ident, TColor& color);

// The screen's pixels per inch, read once.
int ScreenPixelsPerInch();

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFont {
 public:
  TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // Negative: character height in pixels; positive: cell height.
  int Height() const { return height_; }
  void SetHeight(int height);
  void SetSize(int points);
  unsigned Style() const { return style_; }
  void SetStyle(unsigned style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  void Assign(const TFont& other);
  bool SameAs(const TFont& other) const;

  HFONT Handle() const;  // made on first use, owned by the font
  std::function<void()> OnChange;

 private:
  void Changed();
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  unsigned style_ = 0;
  TColor color_ = clWindowText;
  mutable OwnedFont handle_;
};

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Raises Error when the module has no bitmap of that name.
  void LoadFromResourceName(HINSTANCE instance, const std::string& name);
  bool Empty() const { return !handle_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  HBITMAP Handle() const { return handle_.get(); }
  COLORREF Pixel(int x, int y) const;  // CLR_INVALID outside
  // Transparent drawing leaves out the colour of the bottom-left pixel.
  void Draw(HDC dc, int x, int y, bool transparent) const;

 private:
  OwnedBitmap handle_;
  int width_ = 0;
  int height_ = 0;
};

// What an image shows: a bitmap or an icon.
class TPicture {
 public:
  TBitmap& Bitmap() { return bitmap_; }
  const TBitmap& Bitmap() const { return bitmap_; }
  void SetIcon(HICON icon);  // a shared system icon; not destroyed here
  // An icon of `size` pixels square that the picture keeps and destroys.
  void SetIcon(OwnedIcon icon, int size);
  HICON Icon() const { return icon_; }
  int Width() const;
  int Height() const;
  bool Empty() const { return bitmap_.Empty() && !icon_; }
  void Draw(HDC dc, int x, int y, bool transparent) const;
  std::function<void()> OnChange;
  void Changed() {
    if (OnChange) OnChange();
  }

 private:
  TBitmap bitmap_;
  HICON icon_ = nullptr;
  OwnedIcon ownedIcon_;
  int iconSize_ = 0;  // 0: the system's icon size
};

// Drawing on a device context that someone else owns.
class TCanvas {
 public:
  explicit TCanvas(HDC dc = nullptr) : dc_(dc) {}
  HDC Handle() const { return dc_; }
  void SetHandle(HDC dc) { dc_ = dc; }
  TFont& Font() { return font_; }

  void FillRect(const RECT& r, TColor color);
  SIZE TextExtent(const std::string& text);

 private:
  HDC dc_;
  TFont font_;
};

}  // namespace kx
