// Icon files (.ico) taken apart into the resources a program carries them
// as: one icon resource (type 3) per picture, and the group (type 14) that
// lists them, which Windows reads to pick a size.
//
//   file:  0 reserved (0), 2 type (1: icon; 2 is a cursor), 4 count, then
//          16 bytes a picture: width, height (0 stands for 256), colours,
//          0, planes (2 bytes), bits per pixel (2), size (4), offset (4);
//          each picture a PNG file or a bitmap header (40 bytes) and pixels
//   group: the same 6 bytes, then 14 bytes a picture: its first 12 bytes as
//          in the file, then the id of its icon resource (2)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kx::tools {

struct IconPicture {
  uint8_t width = 0, height = 0, colors = 0;  // 0 x 0: 256 x 256
  uint16_t planes = 1, bitCount = 32;
  std::string data;  // the icon resource's bytes: PNG, or a bitmap header and pixels
};

// The pictures of an icon file; empty, with `problem` saying what the bytes
// are instead, when they are not one.
std::vector<IconPicture> ParseIconFile(const std::string& bytes, std::string& problem);

// The group resource for `pictures`, stored as icon resources `ids`.
std::string IconGroup(const std::vector<IconPicture>& pictures, const std::vector<uint16_t>& ids);

// A group resource's icon ids and sizes in pixels ("16", "256"), in its order.
struct IconGroupEntry {
  uint16_t id = 0;
  int size = 0;
};
std::vector<IconGroupEntry> ReadIconGroup(const std::string& group);

}  // namespace kx::tools
