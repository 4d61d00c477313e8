// Security for a directory only its maker may use: the user the program
// runs as, the system and administrators get full control, inherited by
// everything made inside, and nothing else is inherited from the folder
// above. A work directory below a folder others may write to (any folder
// made below C:\ lets every signed-in user change what is in it) is then
// closed to them while setup.exe runs from it, as one in the user's own temp
// folder is.
#pragma once

#include <windows.h>

namespace kx {

class PrivateSecurity {
 public:
  PrivateSecurity();
  ~PrivateSecurity();
  PrivateSecurity(const PrivateSecurity&) = delete;
  PrivateSecurity& operator=(const PrivateSecurity&) = delete;

  // For CreateDirectoryW; nullptr when the descriptor could not be made
  // (GetLastError says why): no directory is made without it.
  SECURITY_ATTRIBUTES* Attributes() { return attributes_.lpSecurityDescriptor ? &attributes_ : nullptr; }

 private:
  SECURITY_ATTRIBUTES attributes_ = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

}  // namespace kx
