// The skin object attached to one native control window, and the plumbing
// that attaches it, feeds it the window's messages and deletes it.
//
// Ownership: the window property "KXSkin_Control" holds a heap cell that owns
// the object; the object owns its TSkinDelphi. Only DeleteSkinControl frees
// them, and it runs when the window is destroyed: a message the object is
// still handling (the nesting count) postpones it until that message returns.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/graphics.h"
#include "platform/wide_path_win32.h"

namespace kx {

class TSkinDelphi;
class TSkinControl;
class TWinControl;

// The state flags of a skin object.
using TSkinState = std::uint8_t;
inline constexpr TSkinState kSkinFocused = 1;
inline constexpr TSkinState kSkinDisabled = 2;
inline constexpr TSkinState kSkinPressed = 4;

// What "KXSkin_Control" points at.
struct TSkinCell {
  std::unique_ptr<TSkinControl> object;
};

class TSkinControl {
 public:
  static constexpr int TextBufferSize = 256;

  // Disabled when the window has WS_DISABLED; nothing else happens to the
  // window until the object is attached.
  explicit TSkinControl(HWND window);
  virtual ~TSkinControl();
  TSkinControl(const TSkinControl&) = delete;
  TSkinControl& operator=(const TSkinControl&) = delete;

  // The virtual slots, in order.
  // 0: re-reads the settings; the base repaints.
  virtual void Initialize();
  // 1: true when the message is consumed: the native procedure never sees it
  // and `result` is the answer. `result` starts at 0.
  virtual bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // 2: draws the control on a canvas bound to a DC; false: not painted.
  virtual bool Paint(TCanvas& canvas, const RECT& rect);
  // 3: the window text, at most TextBufferSize - 1 UTF-16 units, never cut
  // inside a character.
  virtual void GetText(WideString& text);
  // 4: the whole client area, with erase.
  virtual void Invalidate();
  // 5: answers WM_PAINT; false leaves it to the native control.
  virtual bool PaintWindow();

  // Runs once right after the most derived constructor, through the virtual
  // table (a constructor cannot reach overrides). Classes that initialise
  // themselves at creation override it; the base does nothing.
  virtual void AfterConstruction() {}

  TSkinState State() const { return state_; }
  // Repaints only when the flags change.
  void SetState(TSkinState state);

  // Gives the window back its kept procedure, then subclasses it with
  // ControlWndProc, and makes it this object's window.
  void Subclass(HWND window);
  // Marks the object for deletion; it goes as soon as no message holds it.
  // A hooked framework control gets its dispatch back at once.
  void Dispose();
  void Lock() { ++nesting_; }
  // The last thing a caller may do with the object: it may be deleted here.
  void Unlock();

  HWND Handle() const { return handle_; }
  // The object was attached to its window: only then is what the host set
  // on the window the object's to remove when it goes.
  bool Attached() const { return cell_ != nullptr; }
  std::int16_t NestingCount() const { return nesting_; }
  bool Disposed() const { return disposed_; }
  TSkinDelphi* Hook() const { return hook_.get(); }

 private:
  friend bool AttachSkinControl(HWND window, std::unique_ptr<TSkinCell> cell);
  friend void HookFrameworkControl(TSkinControl& object, TWinControl& control);
  void CheckDeletion();

  TSkinState state_ = 0;
  std::int16_t nesting_ = 0;
  bool disposed_ = false;
  std::unique_ptr<TSkinDelphi> hook_;
  HWND handle_;
  TSkinCell* cell_ = nullptr;  // the cell that owns this object, once attached
};

// A new cell holding a new T for the window, its AfterConstruction done.
template <class T>
std::unique_ptr<TSkinCell> NewSkinCell(HWND window) {
  static_assert(std::is_base_of_v<TSkinControl, T>, "a skin control class");
  auto cell = std::make_unique<TSkinCell>();
  cell->object = std::make_unique<T>(window);
  cell->object->AfterConstruction();
  return cell;
}

// The window's cell, or null.
TSkinCell* GetSkinControl(HWND window);
// The window's skin object, or null.
TSkinControl* SkinControlOf(HWND window);

// Stores the cell in "KXSkin_Control" and subclasses the window for the
// object in it. A window keeps the object it has: when it already has a cell
// (or the property cannot be set) the new cell is freed and the answer is
// false. A cell without an object attaches nothing.
bool AttachSkinControl(HWND window, std::unique_ptr<TSkinCell> cell);

// Gives the window its kept procedure back, removes "KXSkin_Control" and
// frees the cell with its object. A null window touches no property.
void DeleteSkinControl(HWND window);
// Dispose on the window's object, if it has one.
void DisposeSkinControl(HWND window);

// The procedure of every skinned control window.
LRESULT CALLBACK ControlWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Lets the window's skin object paint `rect` on `dc` through the shared
// canvas. False without the canvas or without a skin object; otherwise what
// the object's Paint answers. The canvas is unbound again on every path.
bool PaintSkinControl(HWND window, HDC dc, const RECT& rect);

}  // namespace kx
