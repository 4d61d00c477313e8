/*
 * Picks the two banner resource names, Italian only for exactly "it".
 */
#include "ui/banners.h"

namespace kx {

TBannerNames BannerNames(std::string_view languageCode) {
  if (languageCode == "it") return {"BANNER_TOP_IT", "BANNER_BOTTOM_IT"};
  return {"BANNER_TOP_ESTERO_EN", "BANNER_BOTTOM_EN"};
}

}  // namespace kx
