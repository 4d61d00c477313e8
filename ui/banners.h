// The bitmaps of the main window's banner column, chosen by the build
// language: the Italian pair for exactly "it", the foreign pair for any
// other code.
#pragma once

#include <string_view>

namespace kx {

struct TBannerNames {
  const char* top;
  const char* bottom;
};

TBannerNames BannerNames(std::string_view languageCode);

}  // namespace kx
