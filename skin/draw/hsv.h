// The HSV colour model used to brighten and darken skin colours. Pure
// arithmetic: builds natively too.
#pragma once

#include <optional>

#include "skin/draw/skin_color.h"

namespace kx {

struct Hsv {
  double hue = 0;         // degrees in [0, 360); -1 for black
  double saturation = 0;  // 0 to 1
  double value = 0;       // 0 to 1
};

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// Channels 0 to 255. Empty for a grey other than black: its hue has no value.
std::optional<Hsv> ColorToHSV(int red, int green, int blue);

// Each channel is the model's value times 255, truncated.
Rgb ColorFromHSV(double hue, double saturation, double value);

// Moves the HSV value of an RGB colour by amount / 255, clamped to 0..1. A
// grey other than black has no hue and comes back unchanged.
Color AdjustBrightness(Color c, int amount);

}  // namespace kx
