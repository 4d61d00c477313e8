// Which skin a window gets, decided by its window class name alone: the
// framework's controls, plain Windows controls and another toolkit's
// controls in the same thread.
#pragma once

#include <string>

namespace kx {

enum class TSkinKind { None, Button, Combo, Edit, Progress };

// Only this many characters of a class name are compared (a 32-character
// buffer with its terminator).
constexpr size_t kClassNameCompared = 31;

// Exact, case-sensitive: "Button" is not "BUTTON".
TSkinKind SkinKindOfClass(const std::string& className);

}  // namespace kx
