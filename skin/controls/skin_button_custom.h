// The base of the skinned button family: the font a host may tune through
// "KXSKIN_" properties, hover tracking through the mouse capture, the press,
// the space bar, and the click notification the skin sends itself.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/gdi_handles.h"
#include "skin/controls/button_font.h"
#include "skin/controls/skin_control.h"

namespace kx {

class TSkinCustomButton : public TSkinControl {
 public:
  // Gives the window WS_TABSTOP and the object a copy of the skin's default
  // font, at the window's dpi.
  explicit TSkinCustomButton(HWND window);
  ~TSkinCustomButton() override;

  // The most derived Initialize runs once the object is complete.
  void AfterConstruction() override;
  // Applies "KXSKIN_FONTNAME", "KXSKIN_FONTSIZE" and "KXSKIN_FONTFLAGS" to
  // the font and hands it to the native control (without a redraw).
  void Initialize() override;
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  // Slot 6: a click may be sent now.
  virtual bool CanClick();
  // Slot 7: one WM_COMMAND with BN_CLICKED to the parent.
  virtual void Click();

  // A host property whose value is a local atom: true and its text when the
  // window has it.
  bool GetStrProperty(const char* name, std::string& text);
  // Deletes the property's atom and removes the property.
  void DeleteStrProperty(const char* name);

  // A new solid brush in the colour of the brush the parent answers
  // WM_CTLCOLORBTN with, or in the system button face without one.
  OwnedBrush CreateBackgroundBrush(HDC dc);

  // The font the skin paints with; null when the skin had no default font.
  HFONT FontHandle() const { return font_ ? font_->Handle() : nullptr; }
  // The dpi the control is drawn at: its window's, or the one its form
  // last moved to.
  int Dpi() const { return dpi_; }
  bool Hot() const { return hot_; }
  bool KeyPress() const { return keyPress_; }

 protected:
  void SetKeyPress(bool keyPress) { keyPress_ = keyPress; }
  // The client rectangle holds the point of a mouse message.
  bool InClient(LPARAM point) const;

 private:
  void ApplyFontProperties();
  // The font made again at the new dpi, host properties and all.
  void FollowDpi(int dpi);
  bool MouseMove(LPARAM lParam, LRESULT& result);
  void CaptureChanged(HWND newCapture);
  void SpaceClick();
  void ButtonUp();
  bool CursorInClient() const;

  std::unique_ptr<TButtonFont> font_;
  int dpi_;
  bool hot_ = false;
  bool keyPress_ = false;
};

}  // namespace kx
