// Settings fixed when the program is built. Nothing here is read from the
// user, the environment or the operating system.
#pragma once

#include <string_view>

#include "i18n/product_settings.h"

namespace kx {

// The build's language: Italian, unless a build names another (KX_LANGUAGE
// in CMake). It is defined in one file of its own (build_language.cpp), so
// a stub in another language is the same objects with that one file built
// for its language (app/CMakeLists.txt). Constant-initialised there, like
// the values below, so it holds before any other module initialises.
extern const std::string_view LanguageCode;

inline constexpr std::string_view TextDomain = "";  // empty: the program's file name

inline constexpr std::string_view ProductName = KX_PRODUCT_NAME;
inline constexpr std::string_view ProductDisplayName = KX_PRODUCT_DISPLAY_NAME;

}  // namespace kx
