/*
 * Creates the off-screen canvas and compares its pixels with a character map. The constructor
 * makes a memory DC and a top-down DIB, selects the bitmap into the DC and fills it with the
 * background. Differences reads each pixel back through Pixel and reports every one that differs.
 */
#include "tests/skin/memory_canvas.h"

#include <sstream>

#include "skin/draw/system_color.h"
#include "tests/skin/color_text.h"

namespace kx::test {

OwnedBitmap MakeDib(int width, int height) { return CreateTopDownDib(width, height); }

MemoryCanvas::MemoryCanvas(int width, int height, Color background)
    : width_(width),
      height_(height),
      background_(background),
      dc_(::CreateCompatibleDC(nullptr)),
      bitmap_(MakeDib(width, height)),
      selected_(dc_.get(), bitmap_.get()) {
  FillSolid(dc_.get(), RECT{0, 0, width, height}, background);
}

std::string MemoryCanvas::Differences(const std::vector<std::string>& rows,
                                      const std::string& names,
                                      const std::vector<Color>& colors) const {
  std::ostringstream out;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Pixels beyond a short row or past the last row read as '.', which means the background
      // unless names contains '.'.
      const char name = y < static_cast<int>(rows.size()) && x < static_cast<int>(rows[y].size())
                            ? rows[y][x] : '.';
      const auto at = names.find(name);
      const Color expected = at == std::string::npos ? background_ : colors[at];
      const Color actual = Pixel(x, y);
      if (actual != expected) {
        out << "(" << x << "," << y << ") is " << ColorText(actual) << ", expected "
            << ColorText(expected) << " '" << name << "'\n";
      }
    }
  }
  return out.str();
}

}  // namespace kx::test
