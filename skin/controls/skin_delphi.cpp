/*
 * Swaps a framework control's dispatch method for one that sends messages arriving straight from
 * the framework through the window, and restores the kept method on Release or destruction. The
 * installed lambda holds only the skin object's address, so FrameworkWindowProc decides the route
 * from that object's nesting count.
 */
#include "skin/controls/skin_delphi.h"

#include <utility>

namespace kx {

TSkinDelphi::TSkinDelphi(TWinControl& control, TWndMethod method)
    : control_(&control), savedWindowProc_(control.WindowProc) {
  control_->WindowProc = std::move(method);
}

TSkinDelphi::~TSkinDelphi() { Release(); }

void TSkinDelphi::Release() {
  if (control_ == nullptr) return;
  // Nulling control_ before restoring makes a later Release, or the destructor after one, do
  // nothing.
  std::exchange(control_, nullptr)->WindowProc = savedWindowProc_;
}

void HookFrameworkControl(TSkinControl& object, TWinControl& control) {
  if (object.hook_ != nullptr) return;
  TSkinControl* target = &object;
  object.hook_ = std::make_unique<TSkinDelphi>(
      control, [target](TMessage& message) { FrameworkWindowProc(*target, message); });
}

void FrameworkWindowProc(TSkinControl& object, TMessage& message) {
  if (object.NestingCount() == 0) {
    // The send may end with the object deleted (and this method replaced):
    // nothing of it is touched afterwards.
    message.Result = ::SendMessageW(object.Handle(), message.Msg, message.WParam, message.LParam);
    return;
  }
  if (TSkinDelphi* hook = object.Hook()) hook->SavedWindowProc()(message);
}

}  // namespace kx
