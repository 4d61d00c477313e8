// Colours in the #RRGGBB notation, for readable tables and failure messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "skin/draw/skin_color.h"

namespace kx::test {

// #RRGGBB written as 0xRRGGBB.
constexpr Color Hex(std::uint32_t rrggbb) {
  return MakeColor((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

// "#RRGGBB", with the top byte in front when it is set.
inline std::string ColorText(Color c) {
  char text[24];
  if ((c >> 24) != 0) {
    std::snprintf(text, sizeof text, "%02X:#%02X%02X%02X", static_cast<unsigned>(c >> 24),
                  RedOf(c), GreenOf(c), BlueOf(c));
  } else {
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
  }
  return text;
}

}  // namespace kx::test
