#include "framework/resource_bitmap.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/picture_bundle.h"
#include "platform/file_io.h"
#include "platform/wait_lock.h"

namespace kx {

namespace {

std::optional<PictureBundle> ReadBundle(HINSTANCE module, const std::string& resource) {
  const HRSRC found = ::FindResourceA(module, resource.c_str(), reinterpret_cast<LPCSTR>(RT_RCDATA));
  const HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) return std::nullopt;
  try {
    return PictureBundle::Decode(data, ::SizeofResource(module, found));
  } catch (const Error&) {
    return std::nullopt;
  }
}

// The bundle holding picture `name` in `module`, decoded once; null when
// there is none. A picture painted for another scale (NAME@150) lies in a
// bundle of its own (KXPICTURES150), decoded only when one of it is asked for.
const PictureBundle* BundleOf(HINSTANCE module, const std::string& name) {
  const size_t at = name.find('@');
  const std::string resource = kPictureBundleResource + (at == std::string::npos ? "" : name.substr(at + 1));
  static WaitLock lock;
  static std::map<std::pair<HINSTANCE, std::string>, std::optional<PictureBundle>> bundles;
  const WaitLock::Hold guard(lock);
  const auto key = std::make_pair(module, resource);
  auto found = bundles.find(key);
  if (found == bundles.end()) found = bundles.emplace(key, ReadBundle(module, resource)).first;
  return found->second ? &*found->second : nullptr;
}

// A DIB section holding the packed DIB `dib`; null when it is not one.
OwnedBitmap DibSection(std::string_view dib) {
  BITMAPINFOHEADER header{};
  if (dib.size() < sizeof header) return {};
  std::memcpy(&header, dib.data(), sizeof header);
  const WORD bits = header.biBitCount;
  const bool usable = header.biSize >= sizeof header && header.biWidth > 0 && header.biHeight != 0 &&
                      header.biPlanes == 1 && header.biCompression == BI_RGB &&
                      (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!usable) return {};
  const uint64_t colours = header.biClrUsed != 0 ? header.biClrUsed : bits <= 8 ? uint64_t{1} << bits : 0;
  const uint64_t infoSize = header.biSize + colours * sizeof(RGBQUAD);
  const uint64_t stride = (uint64_t{static_cast<uint32_t>(header.biWidth)} * bits + 31) / 32 * 4;
  const uint64_t pixelSize = stride * static_cast<uint64_t>(std::llabs(header.biHeight));
  if (infoSize + pixelSize > dib.size()) return {};
  // The header and colour table, aligned as BITMAPINFO wants them.
  std::vector<uint32_t> info((infoSize + 3) / 4);
  std::memcpy(info.data(), dib.data(), infoSize);
  void* pixels = nullptr;
  OwnedBitmap bitmap(::CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                        DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!bitmap || !pixels) return {};
  std::memcpy(pixels, dib.data() + infoSize, pixelSize);
  return bitmap;
}

}  // namespace

OwnedBitmap LoadResourceBitmap(HINSTANCE module, const std::string& name) {
  if (const PictureBundle* bundle = BundleOf(module, name)) {
    const std::string_view dib = bundle->Find(name);
    if (!dib.empty()) return DibSection(dib);
  }
  return OwnedBitmap(static_cast<HBITMAP>(
      ::LoadImageA(module, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

}  // namespace kx
