// The skin palette: the fixed colours every skinned window is painted from.
// Constant-initialised, so they hold before any module starts and nothing can
// change them afterwards.
#pragma once

#include "skin/draw/skin_color.h"

namespace kx {

// The four colours of a rectangle's edge lines, in drawing order.
struct EdgeColors {
  Color left;
  Color top;
  Color right;
  Color bottom;
};

inline constexpr int kSysColorButtonFace = 15;  // COLOR_BTNFACE

inline constexpr Color clSkinText = MakeColor(0x00, 0x00, 0x00);
inline constexpr Color clSkinTextDisabled = MakeColor(0x99, 0x99, 0x99);
inline constexpr Color clSkinFaceDisabled = SystemColor(kSysColorButtonFace);
inline constexpr Color clSkinBorderDisabled = MakeColor(0xAC, 0xA8, 0x92);
inline constexpr Color clSkinBorder = MakeColor(0xAC, 0xA8, 0x99);
inline constexpr Color clSkinFacePressed = MakeColor(0xFF, 0xFF, 0xFF);
inline constexpr Color clSkinFaceHot = MakeColor(0xE3, 0xF1, 0xFF);
inline constexpr Color clSkinFaceHotShade = MakeColor(0xBF, 0xDF, 0xFF);
inline constexpr Color clSkinWindow = MakeColor(0xFA, 0xFA, 0xFA);
inline constexpr Color clSkinFaceShade = MakeColor(0xE7, 0xE7, 0xE7);
inline constexpr Color clSkinProgressTop = MakeColor(0x84, 0xC8, 0x74);
inline constexpr Color clSkinProgressBottom = MakeColor(0x7D, 0xC4, 0x6C);
inline constexpr Color clSkinFrameActive = MakeColor(0x00, 0x65, 0xFD);
inline constexpr Color clSkinCaptionText = MakeColor(0xFF, 0xFF, 0xFF);
inline constexpr Color clSkinFrameInactive = MakeColor(0xB9, 0xB9, 0xB9);
inline constexpr Color clSkinCaptionTextInactive = MakeColor(0x00, 0x00, 0x00);
inline constexpr Color clSkinFrameDark = MakeColor(0x4F, 0x4F, 0x4F);
inline constexpr Color clSkinFrameOutline = MakeColor(0x1F, 0x1F, 0x1F);

// The push-button focus ring.
inline constexpr EdgeColors clSkinButtonEdges = {
    MakeColor(0xA5, 0xC3, 0xEF), MakeColor(0xCE, 0xE7, 0xFF),
    MakeColor(0x9C, 0xBA, 0xEF), MakeColor(0x6B, 0x82, 0xEF)};

// One block of the progress bar.
inline constexpr EdgeColors clSkinProgressEdges = {
    MakeColor(0xA4, 0xD4, 0x98), MakeColor(0xC3, 0xE3, 0xBA),
    MakeColor(0x96, 0xCF, 0x89), MakeColor(0x83, 0xAE, 0x76)};

}  // namespace kx
