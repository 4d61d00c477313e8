/*
 * Gives the system's own text for ERROR_NOT_ENOUGH_MEMORY and ERROR_FILENAME_EXCED_RANGE: each
 * sets the last error to the code, then reads LastErrorText. The last error stays set.
 */
#include <windows.h>

#include "platform/file_io.h"
#include "platform/system_text.h"

namespace kx {

namespace {

std::string TextOf(DWORD code) {
  SetLastError(code);
  return LastErrorText();
}

}  // namespace

std::string OutOfMemoryText() { return TextOf(ERROR_NOT_ENOUGH_MEMORY); }
std::string PathTooLongText() { return TextOf(ERROR_FILENAME_EXCED_RANGE); }

}  // namespace kx
