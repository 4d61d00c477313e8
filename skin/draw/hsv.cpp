/*
 * Converts between RGB channels and HSV, and uses the pair to brighten or darken a colour:
 * AdjustBrightness goes to HSV, shifts the value and comes back, truncating each channel on the
 * way back.
 */
#include "skin/draw/hsv.h"

#include <algorithm>
#include <cmath>

namespace kx {
namespace {

int ToChannel(double unit) { return static_cast<int>(std::trunc(unit * 255)); }

Rgb ToRgb(double red, double green, double blue) {
  return {ToChannel(red), ToChannel(green), ToChannel(blue)};
}

}  // namespace

std::optional<Hsv> ColorToHSV(int red, int green, int blue) {
  const double r = red / 255.0;
  const double g = green / 255.0;
  const double b = blue / 255.0;
  const double max = std::max(std::max(r, g), b);
  const double min = std::min(std::min(r, g), b);
  // For black the hue is -1 and the saturation 0, so ColorFromHSV later takes its grey branch.
  if (max == 0) return Hsv{-1, 0, max};
  const double delta = max - min;
  if (delta == 0) return std::nullopt;

  double hue = 0;
  if (r == max) {
    hue = (g - b) / delta;
  } else if (g == max) {
    hue = 2 + (b - r) / delta;
  } else {
    hue = 4 + (r - g) / delta;
  }
  hue *= 60;
  // Example: (255, 0, 128) gives (0 - 0.502) / 1 = -0.502, which times 60 is -30.1, so the hue
  // becomes 329.9.
  if (hue < 0) hue += 360;
  return Hsv{hue, delta / max, max};
}

Rgb ColorFromHSV(double hue, double saturation, double value) {
  if (saturation == 0) return ToRgb(value, value, value);
  // Example: hue 90, saturation 1 and value 1 give h 1.5, sector 1 and f 0.5, so p is 0 and q is
  // 0.5, and sector 1 yields (127, 255, 0).
  const double h = hue / 60;
  const double sector = std::floor(h);
  const double f = h - sector;
  const double p = value * (1 - saturation);
  const double q = value * (1 - saturation * f);
  const double t = value * (1 - saturation * (1 - f));
  // Compared as a double: a hue far out of range must not overflow an int.
  if (sector == 0) return ToRgb(value, t, p);
  if (sector == 1) return ToRgb(q, value, p);
  if (sector == 2) return ToRgb(p, value, t);
  if (sector == 3) return ToRgb(p, q, value);
  if (sector == 4) return ToRgb(t, p, value);
  return ToRgb(value, p, q);
}

Color AdjustBrightness(Color c, int amount) {
  const std::optional<Hsv> hsv = ColorToHSV(RedOf(c), GreenOf(c), BlueOf(c));
  if (!hsv) return c;
  const double value = std::clamp(hsv->value + amount / 255.0, 0.0, 1.0);
  const Rgb rgb = ColorFromHSV(hsv->hue, hsv->saturation, value);
  return MakeColor(rgb.red, rgb.green, rgb.blue);
}

}  // namespace kx
