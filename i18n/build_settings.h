// Settings fixed when the program is built. Nothing here is read from the
// user, the environment or the operating system.
#pragma once

#include <string_view>

#include "i18n/product_settings.h"

namespace kx {

// Italian, unless a build names another language (KX_LANGUAGE in CMake).
#ifndef KX_LANGUAGE_CODE
#define KX_LANGUAGE_CODE "it"
#endif

// Constant-initialised, so they hold before any other module initialises.
inline constexpr std::string_view LanguageCode = KX_LANGUAGE_CODE;
inline constexpr std::string_view TextDomain = "";  // empty: the program's file name

inline constexpr std::string_view ProductName = KX_PRODUCT_NAME;
inline constexpr std::string_view ProductDisplayName = KX_PRODUCT_DISPLAY_NAME;

}  // namespace kx
