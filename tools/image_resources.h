// A program image's resource section, taken out as a tree and written back
// changed. The section keeps its place and grows or shrinks there; the one
// section a linker puts after it, the relocations, moves along (nothing
// points into it but its directory). Every other byte of the image stays as
// it was; the headers' sizes, the two directories and the checksum follow.
#pragma once

#include <string>

#include "tools/resource_tree.h"

namespace kx::tools {

// Both raise kx::Error naming `path` for an image whose layout does not
// allow the rewrite: resources that do not begin a section of their own,
// another section after them, data after the last section, another
// directory pointing into the sections that move.
ResourceNode ImageResources(const std::string& image, const std::string& path);
std::string WithImageResources(const std::string& image, const ResourceNode& resources,
                               const std::string& path);

}  // namespace kx::tools
