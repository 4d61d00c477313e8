/*
 * Holds the frame engine's shared state in one heap object that exists only between StartSkinFrame
 * and StopSkinFrame; every accessor checks for it and falls back to an empty bitmap, null, false
 * or 0 when it is absent. Starting enables the caption timer and loads the design bitmaps, and
 * whether all of them load decides transparency and whether scaled sets are tried. Each timer tick
 * advances the shared scroll offset and refreshes every registered window, whose painting reads
 * that offset back.
 */
#include "skin/frame/frame_globals.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skin/frame/frame_properties.h"
#include "skin/draw/skin_font.h"

namespace kx {
namespace {

// Indexed by static_cast<int>(CaptionBitmap), so this order must follow the enum's.
constexpr const char* kBitmapNames[kCaptionBitmapCount] = {
    "BT_CLOSE_E",    "BT_CLOSE_D",    "BT_RESTORE_E",  "BT_RESTORE_D",    "BT_MAXIMIZE_E",
    "BT_MAXIMIZE_D", "BT_MINIMIZE_E", "BT_MINIMIZE_D", "BT_MARTELLETTO_E"};

constexpr unsigned kScrollInterval = 200;  // ms
constexpr int kScrollStep = 5;             // pixels per tick

struct FrameGlobals {
  std::vector<HWND> scrolling;  // the scrolling-caption list
  int scrollOffset = 0;
  std::unique_ptr<TTimer> timer = std::make_unique<TTimer>(nullptr);
  FrameHammerCallback hammer;
  std::array<TBitmap, kCaptionBitmapCount> bitmaps;
  // Per art scale (125, 150, 200); an incomplete set is kept empty.
  std::map<int, std::unique_ptr<std::array<TBitmap, kCaptionBitmapCount>>> scaledBitmaps;
  bool transparent = false;
  OwnedFont captionFont;  // made for captionFontPpi
  int captionFontPpi = 0;
};

std::unique_ptr<FrameGlobals>& Globals() {
  static std::unique_ptr<FrameGlobals> globals;
  return globals;
}

// Stops at the first bitmap that cannot be loaded: the rest stay empty.
bool LoadBitmaps(std::array<TBitmap, kCaptionBitmapCount>& bitmaps, const std::string& suffix) {
  const HINSTANCE module = ::GetModuleHandleA(nullptr);
  for (int i = 0; i < kCaptionBitmapCount; ++i) {
    try {
      // The name plus the suffix, as in "BT_CLOSE_E@125", and a load that throws ends the loop.
      bitmaps[i].LoadFromResourceName(module, kBitmapNames[i] + suffix);
    } catch (const std::exception&) {
      return false;
    }
  }
  return true;
}

// The set for `scale`, loaded on first use; null when it is incomplete.
const std::array<TBitmap, kCaptionBitmapCount>* ScaledSet(FrameGlobals& g, int scale) {
  auto found = g.scaledBitmaps.find(scale);
  if (found == g.scaledBitmaps.end()) {
    auto set = std::make_unique<std::array<TBitmap, kCaptionBitmapCount>>();
    if (!LoadBitmaps(*set, "@" + std::to_string(scale))) set.reset();
    // A failed set is stored as null, so the same scale is never loaded again.
    found = g.scaledBitmaps.emplace(scale, std::move(set)).first;
  }
  return found->second.get();
}

const TBitmap& EmptyBitmap() {
  static const TBitmap empty;
  return empty;
}

}  // namespace

void StartSkinFrame() {
  if (Globals()) return;
  Globals() = std::make_unique<FrameGlobals>();
  // Called after the globals exist, since SetScrollTimer does nothing without them.
  SetScrollTimer(1);
  Globals()->transparent = LoadBitmaps(Globals()->bitmaps, "");
}

// Destroys the timer, bitmaps, caption font and scroll list together.
void StopSkinFrame() { Globals().reset(); }

OwnedFont MakeCaptionFont(int dpi) {
  LOGFONTA description{};
  description.lfHeight = SkinFontHeightAt(dpi);
  description.lfWeight = FW_BOLD;
  description.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(description.lfFaceName, kSkinFontFace, LF_FACESIZE - 1);
  return OwnedFont(::CreateFontIndirectA(&description));
}

HFONT SharedCaptionFont(int dpi) {
  if (!Globals()) return nullptr;
  FrameGlobals& g = *Globals();
  // Only the last dpi is kept, so asking for another one replaces the cached font.
  if (!g.captionFont || g.captionFontPpi != dpi) {
    g.captionFont = MakeCaptionFont(dpi);
    g.captionFontPpi = dpi;
  }
  return g.captionFont.get();
}

const TBitmap& FrameBitmap(CaptionBitmap which, int dpi) {
  if (!Globals()) return EmptyBitmap();
  FrameGlobals& g = *Globals();
  const int scale = ArtScaleFor(dpi);
  // Scaled sets are tried only when the whole design set loaded; otherwise, or when the scaled set
  // is incomplete, the design bitmap is used.
  if (scale != 100 && g.transparent) {
    if (const auto* set = ScaledSet(g, scale)) return (*set)[static_cast<int>(which)];
  }
  return g.bitmaps[static_cast<int>(which)];
}

bool FrameBitmapsTransparent() { return Globals() && Globals()->transparent; }

void DrawFrameBitmap(HDC dc, CaptionBitmap which, int x, int y, int dpi) {
  // Transparency follows the design set, for a scaled bitmap as well.
  FrameBitmap(which, dpi).Draw(dc, x, y, FrameBitmapsTransparent());
}

void RegisterScrollingCaption(HWND window) {
  // Duplicates are refused, so a window appears in the list at most once.
  if (!Globals() || IsScrollingCaption(window)) return;
  Globals()->scrolling.push_back(window);
}

void UnregisterScrollingCaption(HWND window) {
  if (!Globals()) return;
  auto& list = Globals()->scrolling;
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

bool IsScrollingCaption(HWND window) {
  if (!Globals()) return false;
  const auto& list = Globals()->scrolling;
  return std::find(list.begin(), list.end(), window) != list.end();
}

void RefreshScrollingCaptions() {
  if (!Globals()) return;
  // A refresh runs window procedures, which may change the list.
  const std::vector<HWND> windows = Globals()->scrolling;
  for (HWND window : windows) RefreshFrame(window);
}

int CaptionScrollOffset() { return Globals() ? Globals()->scrollOffset : 0; }

void OnScrollTimer() {
  if (!Globals()) return;
  // Grows by 5 per tick and is never reset until the frame stops.
  Globals()->scrollOffset += kScrollStep;
  RefreshScrollingCaptions();
}

void SetScrollTimer(int n) {
  if (!Globals()) return;
  TTimer& timer = *Globals()->timer;
  // The handler is set again on every call, and the interval stays 200 ms whatever n is.
  timer.OnTimer = [](TComponent*) { OnScrollTimer(); };
  timer.SetInterval(kScrollInterval);
  timer.SetEnabled(n > 0);
}

const TTimer* CaptionScrollTimer() { return Globals() ? Globals()->timer.get() : nullptr; }

void SetHammerCallback(FrameHammerCallback callback) {
  if (Globals()) Globals()->hammer = std::move(callback);
}

const FrameHammerCallback& HammerCallback() {
  static const FrameHammerCallback none;
  // A static empty callback keeps the returned reference valid when the frame is not started.
  return Globals() ? Globals()->hammer : none;
}

}  // namespace kx
