// Helpers shared by the test executables of both builds.
#pragma once

#include <string>

namespace kx::test {

// The folder the fixture script filled (KX_FIXTURES), with a trailing delimiter.
std::string FixturePath(const std::string& name);

// A fresh empty directory, removed with everything in it when the object dies.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // The directory, without a trailing delimiter, in the platform's spelling.
  const std::string& path() const { return path_; }
  // path() + "\" + relative
  std::string operator/(const std::string& relative) const;

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
// Every file and directory below `dir`, relative, "\"-delimited, sorted;
// directories end with "\".
std::string ListTree(const std::string& dir);

}  // namespace kx::test
