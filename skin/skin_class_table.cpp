/*
 * Maps a window class name to a skin kind by a linear search of a constant table. The search uses
 * exact, case-sensitive comparison, and unknown names give TSkinKind::None.
 */
#include "skin/skin_class_table.h"

namespace kx {

namespace {

struct ClassEntry {
  const char* className;
  TSkinKind kind;
};

// In table order; the first match decides.
constexpr ClassEntry kClassTable[] = {
    {"BUTTON", TSkinKind::Button},
    {"TButton", TSkinKind::Button},
    {"ThunderCommandButton", TSkinKind::Button},
    {"ThunderRT6CommandButton", TSkinKind::Button},
    {"TCheckBox", TSkinKind::Button},
    {"ThunderCheckBox", TSkinKind::Button},
    {"ThunderRT6CheckBox", TSkinKind::Button},
    {"TRadioButton", TSkinKind::Button},
    {"ThunderOptionButton", TSkinKind::Button},
    {"ThunderRT6OptionButton", TSkinKind::Button},
    {"TComboBox", TSkinKind::Combo},
    {"ThunderComboBox", TSkinKind::Combo},
    {"ThunderRT6ComboBox", TSkinKind::Combo},
    {"TEdit", TSkinKind::Edit},
    {"ThunderTextBox", TSkinKind::Edit},
    {"ThunderRT6TextBox", TSkinKind::Edit},
    {"TProgressBar", TSkinKind::Progress},
    {"msctls_progress32", TSkinKind::Progress},
    {"ProgressBar20WndClass", TSkinKind::Progress},
};

}  // namespace

// The name is cut to kClassNameCompared characters before comparing, so a longer name is judged by
// its first 31 characters. A shorter name is compared whole; "msctls_progress32", for example,
// gives Progress.
TSkinKind SkinKindOfClass(const std::string& className) {
  const std::string compared = className.substr(0, kClassNameCompared);
  for (const ClassEntry& e : kClassTable)
    if (compared == e.className) return e.kind;
  return TSkinKind::None;
}

}  // namespace kx
