// What a screen reader is told about one control: each class fills in what
// it knows (TControl::DescribeForScreenReaders), and the window's accessible
// object (accessible_object.h) answers with it. Roles and states carry the
// numbers Microsoft Active Accessibility gives them.
#pragma once

#include <string>

namespace kx {

enum TAccessibleRole : long {
  arClient = 10,
  arDialog = 18,
  arSeparator = 21,
  arGraphic = 40,
  arStaticText = 41,
  arText = 42,
  arPushButton = 43,
  arCheckButton = 44,
  arRadioButton = 45,
  arComboBox = 46,
  arProgressBar = 48,
};

enum TAccessibleState : unsigned long {
  asUnavailable = 0x1,
  asFocused = 0x4,
  asChecked = 0x10,
  asReadOnly = 0x40,
  asDefault = 0x100,
  asInvisible = 0x8000,
  asFocusable = 0x100000,
};

struct TAccessibleFacts {
  long role = arClient;
  std::string name;  // the program's 8-bit text (WideWindowText reads it)
  bool hasValue = false;
  std::string value;
  unsigned long state = 0;
  char accessKey = 0;               // said as "Alt+" and the key
  const wchar_t* action = nullptr;  // the default action's name; none: no action
};

}  // namespace kx
