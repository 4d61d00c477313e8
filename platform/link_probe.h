// Whether a path is a link, and where it finally leads. MinGW's C++ library
// reports a link on Windows as what it points to, so whoever must tell a link
// from a file asks here: on Windows every reparse point (a symbolic link, a
// junction, a mount point) counts as a link; elsewhere a symbolic link does.
// Paths are UTF-8 as the system spells them. The probe is a class so that a
// test can stand in links the machine cannot make (Wine makes none).
#pragma once

#include <string>

namespace kx {

class LinkProbe {
 public:
  virtual ~LinkProbe() = default;
  // Whether `path` itself, not followed, is a link.
  virtual bool IsLink(const std::string& path) const;
  // Where `path` leads with every link followed: absolute, and in the same
  // form for every path of the system, so that two final paths compare; empty
  // when it leads nowhere.
  virtual std::string FinalPath(const std::string& path) const;
};

// The system's own answers.
const LinkProbe& SystemLinks();

}  // namespace kx
