// The caption bar's three colour schemes, five colours each: c0 and c1 make
// the upper gradient (c1 also fills the bar and its side lines), c2 to c4 the
// two lower ones.
#pragma once

#include <array>

#include "skin/draw/skin_color.h"

namespace kx {

using CaptionColors = std::array<Color, 5>;

inline constexpr CaptionColors clSkinCaptionActive = {
    MakeColor(0x76, 0x66, 0xEB), MakeColor(0x46, 0x40, 0xAA), MakeColor(0x1E, 0x1D, 0x61),
    MakeColor(0x21, 0x21, 0x5D), MakeColor(0x4B, 0x41, 0x97)};

inline constexpr CaptionColors clSkinCaptionInactive = {
    MakeColor(0xE0, 0xE0, 0xE0), MakeColor(0xD1, 0xD0, 0xDE), MakeColor(0x9B, 0x99, 0xAE),
    MakeColor(0xA7, 0xA7, 0xB1), MakeColor(0xAA, 0xAA, 0xB2)};

// FrameAlwaysActive windows.
inline constexpr CaptionColors clSkinCaptionDark = {
    MakeColor(0x6E, 0x6E, 0x91), MakeColor(0x39, 0x39, 0x4B), MakeColor(0x1A, 0x1A, 0x22),
    MakeColor(0x1B, 0x1B, 0x23), MakeColor(0x34, 0x34, 0x44)};

}  // namespace kx
