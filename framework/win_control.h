// Controls with a window of their own. The window is created on demand (or
// when the control starts showing) under a window class named after the
// framework class; native controls come from superclassing the system's
// classes (BUTTON, EDIT, ...), so code that decides by class name sees
// "TButton", "TEdit" and so on.
//
// Every message of the window goes through `WindowProc`, a replaceable
// dispatch method: whoever replaces it keeps the previous one and calls it.
// `Perform` delivers a message to `WindowProc` directly, without the window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/control.h"
#include "framework/messages.h"

namespace kx {

using TWndMethod = std::function<void(TMessage&)>;

// How a control's window is made.
struct TCreateParams {
  std::string className;        // the window class to register and use
  const char* superclass = nullptr;  // a system class to take behaviour from
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  std::string caption;
};

class TWinControl : public TControl {
  KX_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
  // The window, created first when there is none yet.
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void DestroyHandle();

  TWndMethod WindowProc;  // replaceable; starts as WndProc
  LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);

  const std::vector<TControl*>& Controls() const { return controls_; }
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);

  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width);
  // The client area's size: the window's when there is one.
  virtual int ClientWidth() const;
  virtual int ClientHeight() const;
  // Lays out the aligned children and applies the anchors of the others.
  // Inside a hidden container this waits until that container is shown.
  void Realign();
  void DisableAlign() { ++alignLock_; }
  void EnableAlign();

  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetCaption(const std::string& caption) override;
  void Invalidate() override;
  void SetFocus();
  bool TabStop() const { return tabStop_; }
  void SetTabStopDefault(bool tabStop) { tabStop_ = tabStop; }

  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;
  void GetTextProperties(std::vector<TTextProperty>& out) override;
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

  // The framework control that owns a window, or none.
  static TWinControl* FindControl(HWND window);

 protected:
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  // After the window exists: fonts, texts and state that live in the window.
  virtual void InitializeWindow();
  // The framework's own handling; what it leaves goes to DefaultHandler.
  virtual void WndProc(TMessage& m);
  // The window class's own procedure (the superclass's, or DefWindowProc).
  void DefaultHandler(TMessage& m);
  // Paints the background and the windowless children.
  virtual void PaintWindow(HDC dc);
  void PaintControls(HDC dc);
  void FontChanged() override;
  void BoundsChanged() override;
  // Where aligned children go: the client area less the border width.
  virtual RECT AlignRect() const;
  // Realigns only when the client area's size differs from the one the last
  // layout was made for. A resize reaches a control several ways (its bounds,
  // WM_SIZE, a form's WM_WINDOWPOSCHANGED); whichever comes first lays out,
  // the others find nothing to do, and a move lays out nothing.
  void RealignIfResized();
  // Shows the window if the control should be showing, creating it if needed.
  void UpdateShowing();
  HBRUSH ColorBrush();
  bool HandleMouse(TMessage& m);

 private:
  friend LRESULT CALLBACK FrameworkWndProc(HWND, UINT, WPARAM, LPARAM);
  void MainWndProc(TMessage& m);
  void WmPaint(TMessage& m);
  bool ReflectToChild(TMessage& m);
  TControl* GraphicControlAt(POINT p);
  void AlignControls();
  bool InHiddenContainer() const;
  // Runs the layouts that waited for this control to be shown.
  void RealignDeferred();

  HWND handle_ = nullptr;
  WNDPROC defWndProc_ = nullptr;
  std::vector<TControl*> controls_;  // z-order: later ones on top
  int borderWidth_ = 0;
  int alignLock_ = 0;
  bool alignDeferred_ = false;
  SIZE alignedSize_ = {-1, -1};  // the client size of the last layout
  bool tabStop_ = false;
  std::string imeName_;
  OwnedBrush brush_;
  TColor brushColor_ = 0;
  TControl* mouseDown_ = nullptr;
};

}  // namespace kx
