// A timer on the user-interface thread.
#pragma once

#include <windows.h>

#include "framework/control.h"

namespace kx {

// Calls OnTimer every Interval milliseconds while enabled. Assigning OnTimer directly starts
// nothing until a setter runs Update; the OnTimer case of SetProperty calls Update itself.
class TTimer : public TComponent {
  KX_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  TNotifyEvent OnTimer;
  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root);

 private:
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);
  void Update();
  bool enabled_ = true;
  unsigned interval_ = 1000;
  // The system timer's id while running, 0 while stopped.
  UINT_PTR id_ = 0;
};

}  // namespace kx
