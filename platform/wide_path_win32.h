// UTF-8 paths and texts as the Windows wide ("W") calls take them.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kx {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// The wide texts handed to the system. Traits of their own keep them off the
// standard library's prebuilt wide string, which comes whole (35 KB) into
// the stub for any use: these compile in only the members the program uses.
struct WideTraits : std::char_traits<wchar_t> {};
using WideString = std::basic_string<wchar_t, WideTraits>;
using WideView = std::basic_string_view<wchar_t, WideTraits>;

// The UTF-16 form of `path` for a wide file call: absolute and in the "\\?\"
// form when its length asks for it (the rules are in long_path.h). False,
// with ERROR_INVALID_NAME as the last error, when the path is not
// well-formed UTF-8 or holds a NUL: such a path is refused before any call.
bool SystemPath(const std::string& path, WideString& out);

// For the calls that take no "\\?\" form (SetCurrentDirectory, a program's
// start and its working directory): the path as it is while it is shorter
// than MAX_PATH - 2 units, else its 8.3 short name where the volume keeps
// one, else the path as it is (the call then fails with the system's reason).
// Empty, with ERROR_INVALID_NAME, for a path that is not well-formed UTF-8.
WideString PlainSystemPath(const std::string& path);

// UTF-16 of well-formed UTF-8 (anything else gives an empty text).
WideString WideText(std::string_view utf8);
// UTF-8 of UTF-16 from the system.
std::string Utf8Text(WideView wide);

// A text for a window, which may join the catalogue's Windows-1252 with UTF-8
// paths and reasons (WindowTextUtf16 in utf8.h), as the W calls take it.
WideString WideWindowText(std::string_view text);
// The other way: a window's text back in the program's 8-bit form, in
// Windows-1252 where that holds it and reads back the same, else in UTF-8.
// WideWindowText gives the text again either way.
std::string NarrowWindowText(WideView text);

}  // namespace kx
