/*
 * Gives the system's own text for ENOMEM and ENAMETOOLONG: each sets errno to the code, then reads
 * LastErrorText. errno stays changed afterwards.
 */
#include <errno.h>

#include "platform/file_io.h"
#include "platform/system_text.h"

namespace kx {

namespace {

std::string TextOf(int code) {
  errno = code;
  return LastErrorText();
}

}  // namespace

std::string OutOfMemoryText() { return TextOf(ENOMEM); }
std::string PathTooLongText() { return TextOf(ENAMETOOLONG); }

}  // namespace kx
