// SkinButtonWindow: the skin class by button type.
#include "skin/controls/button_attach.h"
#include "skin/controls/button_layout.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_check_box.h"
#include "skin/controls/skin_radio_btn.h"

namespace kx {

void SkinButtonWindow(HWND window) {
  // A window with a skin cell already keeps it. The low style bits choose the class, and None
  // leaves the window native.
  if (GetSkinControl(window) != nullptr) return;
  switch (ButtonSkinOfStyle(static_cast<std::uint32_t>(::GetWindowLongW(window, GWL_STYLE)))) {
    case TButtonSkin::Button:
      return AttachButtonSkin<TSkinButton>(window);
    case TButtonSkin::CheckBox:
      return AttachButtonSkin<TSkinCheckBox>(window);
    case TButtonSkin::RadioBtn:
      return AttachButtonSkin<TSkinRadioBtn>(window);
    case TButtonSkin::None:
      return;
  }
}

}  // namespace kx
