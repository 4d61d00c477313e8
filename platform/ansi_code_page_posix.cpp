#include "platform/utf8.h"

namespace kx {

// Off Windows there is no ANSI code page: the host tools read such names as
// an installer on a Western Windows would.
std::string AnsiToUtf8(std::string_view text) { return Windows1252ToUtf8(text); }

}  // namespace kx
