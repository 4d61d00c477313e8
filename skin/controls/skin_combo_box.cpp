/*
 * Skins a combo box as a flat frame with a skinned arrow button and a text field drawn by the
 * skin. The constructor loads the enabled and disabled arrow bitmaps at the art scale for the
 * control's dpi, and Paint loads them again after the dpi has moved to another scale. Paint draws
 * the frame in disabled or normal colours, then the arrow button, then the window text in the
 * field. A press released anywhere on the control opens the list when it is closed.
 */
#include "skin/controls/skin_combo_box.h"

#include <optional>
#include <string>

#include "framework/dpi_scale.h"
#include "framework/gdi_handles.h"
#include "framework/screen_dpi.h"
#include "skin/controls/button_attach.h"
#include "skin/controls/button_paint.h"
#include "skin/draw/skin_palette.h"
#include "skin/skin_trace.h"
#include "skin/draw/system_color.h"

namespace kx {
namespace {

// One line, vertically centred and left-aligned, with ampersands drawn as they are.
constexpr UINT kFieldTextFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;

void LoadArrow(TSkinBitmap& arrow, const std::string& name) {
  arrow.SetTransparent(true);
  arrow.LoadFromResourceName(name);
}

}  // namespace

TSkinComboBox::TSkinComboBox(HWND window) : TSkinCustomButton(window) {
  TraceScope trace("TSkinComboBox.Create");
  LoadArrows();
}

void TSkinComboBox::LoadArrows() {
  // arrowScale_ starts at 0; a call loads only when ArtScaleFor(Dpi()) differs from the scale last
  // recorded.
  if (arrowScale_ == ArtScaleFor(Dpi())) return;
  LoadArrow(arrowEnabled_, ScaledArtName("COMBO_E", Dpi()));
  LoadArrow(arrowDisabled_, ScaledArtName("COMBO_D", Dpi()));
  // Recorded after both loads, so a load that throws leaves the old scale, and a later Paint tries
  // again.
  arrowScale_ = ArtScaleFor(Dpi());
}

TSkinComboBox::~TSkinComboBox() {
  TraceScope trace("TSkinComboBox.Destroy");
  arrowEnabled_.Clear();
  arrowDisabled_.Clear();
}

bool TSkinComboBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_LBUTTONUP:
      // This ButtonUp replaces the base's, so the combo box sends no BN_CLICKED; returning false
      // still passes the up to the native control.
      ButtonUp();
      result = 0;
      return false;
    case WM_CAPTURECHANGED:
      // The base clears the press and the hover; the message is then withheld from the native
      // combo box.
      TSkinCustomButton::HandleMessage(msg, wParam, lParam, result);
      result = 0;
      return true;
    default:
      return TSkinCustomButton::HandleMessage(msg, wParam, lParam, result);
  }
}

void TSkinComboBox::ButtonUp() {
  const bool wasPressed = (State() & kSkinPressed) != 0;
  SetState(State() & ~kSkinPressed);
  // The native list opens only on its arrow (or, as a drop-down list, on its
  // field); the skin opens it from anywhere.
  if (wasPressed && ::SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) == 0)
    ::PostMessageW(Handle(), CB_SHOWDROPDOWN, TRUE, 0);
}

bool TSkinComboBox::Paint(TCanvas& canvas, const RECT& rect) {
  const HDC dc = canvas.Handle();
  const SavedDC saved(dc);
  LoadArrows();
  // The metrics start from the scroll-thumb width at the design dpi and are scaled to the
  // control's dpi.
  const ComboMetrics m = ComboMetricsAt(SystemMetricAt(SM_CXHTHUMB, kDesignDpi), Dpi());
  if (State() & kSkinDisabled) {
    DrawFramedRect(dc, rect, clSkinBorderDisabled, clSkinFaceDisabled);
  } else {
    DrawFramedRect(dc, rect, clSkinBorder, clSkinWindow);
  }
  PaintArrowButton(dc, rect, m);
  PaintTextField(dc, rect, m);
  return true;
}

void TSkinComboBox::PaintArrowButton(HDC dc, const RECT& rect, const ComboMetrics& m) {
  RECT button = rect;
  ::InflateRect(&button, -m.buttonInset, -m.buttonInset);
  // The button is thumb wide and flush with the inset right edge; e.g. right 120, inset 2 and
  // thumb 17 give right 118 and left 118 - 17 + 1 = 102.
  button.left = button.right - m.thumb + 1;
  PaintButtonFace(dc, button, State(), Hot(), std::nullopt);
  const TSkinBitmap& arrow = (State() & kSkinDisabled) ? arrowDisabled_ : arrowEnabled_;
  const int height = rect.bottom - rect.top;
  // The arrow is centred across the button and down the whole control, then lowered by arrowDrop;
  // e.g. thumb 17 and a 7-pixel arrow put it 5 pixels into the button.
  arrow.Draw(dc, button.left + (m.thumb - arrow.Width()) / 2, (height - arrow.Height()) / 2 + m.arrowDrop);
}

void TSkinComboBox::PaintTextField(HDC dc, const RECT& rect, const ComboMetrics& m) {
  RECT field = rect;
  field.right -= m.thumb;
  ::InflateRect(&field, -m.fieldInset, -m.fieldInset);
  Color text = clSkinText;
  Color back = clSkinWindow;
  if (State() & kSkinDisabled) {
    text = clSkinTextDisabled;
    back = clSkinFaceDisabled;
    // Without the focus frame, the field reaches one pixel further right.
    field.right += 1;
  } else if (State() & kSkinFocused) {
    back = kComboFocusedField;
    DrawFramedRect(dc, field, back, back);
    DrawDottedFocus(dc, field);
  } else {
    field.right += 1;
  }
  ::InflateRect(&field, -m.textInset, -m.textInset);
  const ScopedSelect font(dc, FontHandle());
  WideString caption;
  GetText(caption);
  ::SetTextColor(dc, ResolveColor(text));
  ::SetBkColor(dc, ResolveColor(back));
  ::SetBkMode(dc, OPAQUE);
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &field, kFieldTextFormat);
}

void SkinComboWindow(HWND window) { AttachButtonSkin<TSkinComboBox>(window); }

}  // namespace kx
