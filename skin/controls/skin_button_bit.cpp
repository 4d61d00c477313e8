/*
 * Gives skinned buttons an optional image and a grey copy of it. Initialize loads the image named
 * by a host string property, reads the alignment and margin, then runs the custom-button
 * Initialize. SetGlyph copies the image, greys a second copy and repaints. DrawGlyph picks one of
 * the two by enabled state. The destructor drops both images, and removes the image properties
 * only while the skin is attached to a live window.
 */
#include "skin/controls/skin_button_bit.h"

#include <string>

#include "skin/controls/button_properties.h"
#include "skin/draw/gray_bitmap.h"
#include "skin/draw/skin_palette.h"
#include "skin/skin_properties.h"
#include "skin/skin_trace.h"

namespace kx {
namespace {

// The key of an opaque image: magenta marks what should show the face.
constexpr Color kOpaqueGlyphKey = MakeColor(0xFF, 0x00, 0xFF);

}  // namespace

TSkinBitButton::TSkinBitButton(HWND window) : TSkinCustomButton(window) {
  TraceScope trace("TSkinBitButton.Create");
}

TSkinBitButton::~TSkinBitButton() {
  TraceScope trace("TSkinBitButton.Destroy");
  glyph_.Clear();
  disabledGlyph_.Clear();
  if (Handle() == nullptr || !Attached()) return;
  DeleteStrProperty(kPropBtnImage);
  ::RemovePropA(Handle(), kPropBtnImageAlign);
  ::RemovePropA(Handle(), kPropBtnImageMargin);
  ::RemovePropA(Handle(), kPropBtnColor);
}

void TSkinBitButton::Initialize() {
  TraceScope trace("TSkinBitButton.Initialize");
  glyph_.Clear();
  std::string image;
  // With no property or an empty name, glyph_ stays cleared, which Paint treats as no image.
  if (GetStrProperty(kPropBtnImage, image) && !image.empty()) {
    TSkinBitmap loaded;
    loaded.SetTransparent(true);
    loaded.LoadFromResourceName(image);
    SetGlyph(loaded);
  }
  imageAlign_ = ShortProperty(Handle(), kPropBtnImageAlign);
  imageMargin_ = ShortProperty(Handle(), kPropBtnImageMargin);
  TSkinCustomButton::Initialize();
}

void TSkinBitButton::SetGlyph(const TSkinBitmap& bitmap) {
  glyph_.Assign(bitmap);
  disabledGlyph_.Assign(glyph_);
  // A transparent image keeps its transparent colour through the greying.
  Color key = kOpaqueGlyphKey;
  Color replacement = clSkinFaceDisabled;
  if (glyph_.Transparent()) {
    // The top-left pixel is taken as the transparent colour and is replaced by itself.
    key = glyph_.Pixel(0, 0);
    replacement = key;
  }
  GrayBitmap(disabledGlyph_.Handle(), key, replacement);
  Invalidate();
}

void TSkinBitButton::DrawGlyph(HDC dc, int x, int y, bool enabled) const {
  (enabled ? glyph_ : disabledGlyph_).Draw(dc, x, y);
}

}  // namespace kx
