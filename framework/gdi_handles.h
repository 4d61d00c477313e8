// Owners for GDI objects and device contexts, and a scoped selection. Every
// painter holds its handles in these so they are released on every path.
//
// Declare an object's owner before the ScopedSelect that puts it into a DC:
// scopes end in reverse, so the DC lets go of the object before it is deleted.
#pragma once

#include <windows.h>

#include <type_traits>
#include <utility>

namespace kx {

// Move-only owner of one handle; `Release` gives it back to the system.
template <typename Handle, typename Release>
class UniqueGdi {
 public:
  UniqueGdi() = default;
  explicit UniqueGdi(Handle handle) noexcept : handle_(handle) {}
  ~UniqueGdi() { reset(); }

  UniqueGdi(const UniqueGdi&) = delete;
  UniqueGdi& operator=(const UniqueGdi&) = delete;
  UniqueGdi(UniqueGdi&& other) noexcept : handle_(other.release()) {}
  UniqueGdi& operator=(UniqueGdi&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }

  // Hands the handle over without releasing it.
  Handle release() noexcept { return std::exchange(handle_, nullptr); }

  void reset(Handle handle = nullptr) noexcept {
    Handle old = std::exchange(handle_, handle);
    if (old != nullptr) Release{}(old);
  }

 private:
  Handle handle_ = nullptr;
};

struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const noexcept { ::DeleteObject(object); }
};

struct DeleteMemoryDC {
  void operator()(HDC dc) const noexcept { ::DeleteDC(dc); }
};

template <typename Handle>
using GdiObject = UniqueGdi<Handle, DeleteGdiObject>;

using OwnedBitmap = GdiObject<HBITMAP>;
using OwnedBrush = GdiObject<HBRUSH>;
using OwnedPen = GdiObject<HPEN>;
using OwnedFont = GdiObject<HFONT>;
using OwnedRegion = GdiObject<HRGN>;

// A 32-bit top-down DIB section: colours stay exact whatever the screen.
inline OwnedBitmap CreateTopDownDib(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return OwnedBitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

// An icon of the program's own (not a shared one), destroyed with DestroyIcon.
struct DestroyIconHandle {
  void operator()(HICON icon) const noexcept { ::DestroyIcon(icon); }
};
using OwnedIcon = UniqueGdi<HICON, DestroyIconHandle>;

// A DC from CreateCompatibleDC or CreateDC, deleted with DeleteDC.
using MemoryDC = UniqueGdi<HDC, DeleteMemoryDC>;

// A DC borrowed from a window (or from the screen, with a null window) and
// given back with ReleaseDC.
class WindowDC {
 public:
  // The client area: GetDC.
  static WindowDC Client(HWND window) { return WindowDC(window, ::GetDC(window)); }
  // The whole window, frame included: GetWindowDC.
  static WindowDC Whole(HWND window) { return WindowDC(window, ::GetWindowDC(window)); }

  WindowDC() = default;
  ~WindowDC() { reset(); }

  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  WindowDC(WindowDC&& other) noexcept
      : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
  WindowDC& operator=(WindowDC&& other) noexcept {
    if (this != &other) {
      reset();
      window_ = other.window_;
      dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
  }

  HDC get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  WindowDC(HWND window, HDC dc) noexcept : window_(window), dc_(dc) {}
  void reset() noexcept {
    if (dc_ != nullptr) ::ReleaseDC(window_, std::exchange(dc_, nullptr));
  }

  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

// Selects a pen, brush, font or bitmap into a DC and puts the previous one
// back when the scope ends. Regions are not selectable this way: SelectObject
// answers a region with a complexity code, not the previous object.
class ScopedSelect {
 public:
  template <typename Handle>
  ScopedSelect(HDC dc, Handle object) noexcept {
    static_assert(std::is_convertible_v<Handle, HGDIOBJ>, "a GDI object handle");
    static_assert(!std::is_same_v<Handle, HRGN>, "use SelectClipRgn for regions");
    HGDIOBJ previous = ::SelectObject(dc, object);
    if (previous == nullptr || previous == HGDI_ERROR) return;
    dc_ = dc;
    previous_ = previous;
  }
  ~ScopedSelect() { restore(); }

  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;
  ScopedSelect(ScopedSelect&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)), previous_(other.previous_) {}
  ScopedSelect& operator=(ScopedSelect&& other) noexcept {
    if (this != &other) {
      restore();
      dc_ = std::exchange(other.dc_, nullptr);
      previous_ = other.previous_;
    }
    return *this;
  }

  // False when the selection failed; nothing is restored then.
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  void restore() noexcept {
    if (dc_ != nullptr) ::SelectObject(std::exchange(dc_, nullptr), previous_);
  }

  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// BeginPaint and EndPaint in one scope, so EndPaint runs on every path.
class ScopedPaint {
 public:
  explicit ScopedPaint(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
  ~ScopedPaint() { ::EndPaint(window_, &paint_); }
  ScopedPaint(const ScopedPaint&) = delete;
  ScopedPaint& operator=(const ScopedPaint&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// Saves a DC's state (clipping, selected objects, modes, origin) and restores
// it when the scope ends, for painters that narrow a DC they were lent.
class SavedDC {
 public:
  explicit SavedDC(HDC dc) noexcept : dc_(dc), saved_(::SaveDC(dc)) {}
  ~SavedDC() {
    if (saved_ != 0) ::RestoreDC(dc_, saved_);
  }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  HDC dc_;
  int saved_;
};

}  // namespace kx
