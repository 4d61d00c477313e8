/*
 * Runs timers on the calling thread's message loop without a window: a shared map from the
 * system's timer id back to its TTimer lets one static callback serve them all. Each setter goes
 * through Update, which stops any running timer and starts a fresh one only when the timer is
 * enabled, has a nonzero interval and has a handler.
 */
#include "framework/timer.h"

#include <map>

#include "framework/application.h"
#include "framework/form.h"

namespace kx {

namespace {
std::map<UINT_PTR, TTimer*>& Timers() {
  static std::map<UINT_PTR, TTimer*> timers;
  return timers;
}
}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
  // Clearing enabled_ makes Update kill the system timer and drop its map entry, so no later
  // callback reaches a destroyed object.
  enabled_ = false;
  Update();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Update();
}

void TTimer::SetInterval(unsigned ms) {
  interval_ = ms;
  Update();
}

void TTimer::Update() {
  if (id_) {
    KillTimer(nullptr, id_);
    Timers().erase(id_);
    id_ = 0;
  }
  if (!enabled_ || interval_ == 0 || !OnTimer) return;
  id_ = SetTimer(nullptr, 0, interval_, TimerProc);
  if (id_) Timers()[id_] = this;
}

void CALLBACK TTimer::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  const auto it = Timers().find(id);
  if (it == Timers().end()) return;
  try {
    if (it->second->OnTimer) it->second->OnTimer(it->second);
  } catch (const std::exception& e) {
    Application().HandleException(e);
  }
}

bool TTimer::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "Interval") SetInterval(static_cast<unsigned>(IntValue(v, name)));
  else if (name == "Enabled") SetEnabled(BoolValue(v, name));
  else if (name == "OnTimer") {
    OnTimer = root.NotifyHandler(IdentValue(v, name));
    Update();
  } else return false;
  return true;
}

}  // namespace kx
