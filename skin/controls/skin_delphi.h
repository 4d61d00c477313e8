// The skin's hook in a framework control's own message dispatch. The
// framework hands some messages straight to a control's WindowProc
// (Perform), past its window procedure; the hook sends those through the
// window, so the skin object sees every message exactly once.
#pragma once

#include "framework/win_control.h"
#include "skin/controls/skin_control.h"

namespace kx {

class TSkinDelphi {
 public:
  // Keeps the control's dispatch method and installs `method` in its place.
  TSkinDelphi(TWinControl& control, TWndMethod method);
  // Puts the kept method back, unless Release did.
  ~TSkinDelphi();
  TSkinDelphi(const TSkinDelphi&) = delete;
  TSkinDelphi& operator=(const TSkinDelphi&) = delete;

  TWinControl& Control() const { return *control_; }
  const TWndMethod& SavedWindowProc() const { return savedWindowProc_; }

  // Gives the control its kept method back now, while it is alive, and
  // forgets it. Runs when the window is destroyed: the object may outlive
  // the control (a click handler that frees its own form), and its
  // destructor must then touch nothing of it. The kept method is copied,
  // not moved: it may be running further up the stack.
  void Release();

 private:
  TWinControl* control_;
  TWndMethod savedWindowProc_;
};

// Gives the object a TSkinDelphi on the control, unless it has one.
void HookFrameworkControl(TSkinControl& object, TWinControl& control);

// The dispatch method the hook installs. With no message of the object in
// progress the message came straight from the framework: it is sent to the
// window. Otherwise it came through the window and goes on to the kept method.
void FrameworkWindowProc(TSkinControl& object, TMessage& message);

}  // namespace kx
