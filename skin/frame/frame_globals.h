// What all skinned frames share: the caption-button bitmaps, the list of
// windows whose caption scrolls with its 200 ms timer, and the hammer
// callback. The program's start-up calls StartSkinFrame before any window is
// skinned and StopSkinFrame at shutdown.
#pragma once

#include <windows.h>

#include <functional>

#include "framework/dpi_scale.h"
#include "framework/gdi_handles.h"
#include "framework/graphics.h"
#include "framework/timer.h"

namespace kx {

// Loads the bitmaps and starts the caption timer. Calling either twice does
// no harm.
void StartSkinFrame();
void StopSkinFrame();

// The caption-button bitmaps, in loading order.
enum class CaptionBitmap {
  CloseEnabled,     // "BT_CLOSE_E"
  CloseDisabled,    // "BT_CLOSE_D"
  RestoreEnabled,   // "BT_RESTORE_E": its width is the layout's button width
  RestoreDisabled,  // "BT_RESTORE_D"
  MaximizeEnabled,  // "BT_MAXIMIZE_E"
  MaximizeDisabled, // "BT_MAXIMIZE_D"
  MinimizeEnabled,  // "BT_MINIMIZE_E"
  MinimizeDisabled, // "BT_MINIMIZE_D"
  Hammer,           // "BT_MARTELLETTO_E"
};
inline constexpr int kCaptionBitmapCount = 9;

// The caption's font ("Tahoma", bold, the skin font's height) at `dpi`.
OwnedFont MakeCaptionFont(int dpi);
// The same, made once per dpi and kept while the frame is started (a frame
// paints on every hover and caption scroll); null when the frame is not
// started.
HFONT SharedCaptionFont(int dpi);

// The bitmap, empty when it could not be loaded or the frame is not started.
// At another dpi the one painted for it (NAME@125 ...), loaded on first use;
// the design's when the scaled set is incomplete.
const TBitmap& FrameBitmap(CaptionBitmap which, int dpi = kDesignDpi);

// True once all nine loaded: they are then drawn without the colour of their
// bottom-left pixel. A failed load leaves every one of them opaque.
bool FrameBitmapsTransparent();

// Draws a caption-button bitmap with its top-left corner at x, y.
void DrawFrameBitmap(HDC dc, CaptionBitmap which, int x, int y, int dpi = kDesignDpi);

// Windows whose caption scrolls when it does not fit. Without a started
// frame, registering does nothing.
void RegisterScrollingCaption(HWND window);
void UnregisterScrollingCaption(HWND window);
bool IsScrollingCaption(HWND window);
// RefreshFrame on every registered window, in registration order.
void RefreshScrollingCaptions();

// Pixels the scrolling captions have moved; 0 at start.
int CaptionScrollOffset();
// The timer's event: moves the captions on by 5 pixels and refreshes them.
void OnScrollTimer();
// Enables the caption timer (200 ms) when n > 0, disables it otherwise.
void SetScrollTimer(int n);
// The caption timer, or null when the frame is not started.
const TTimer* CaptionScrollTimer();

// Called when the hammer button is released on an active-looking window,
// with the window, its "WID" and 512. Empty at start; without a started
// frame nothing is kept.
using FrameHammerCallback = std::function<void(HWND window, int id, int code)>;
void SetHammerCallback(FrameHammerCallback callback);
const FrameHammerCallback& HammerCallback();

}  // namespace kx
