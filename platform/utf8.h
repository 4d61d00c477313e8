// Text inside the program and at the system.
//
// File names, paths, the program's arguments and the system's error texts
// are UTF-8 inside the program. The Windows side hands them to the system's
// wide ("W") calls as UTF-16, and only this module converts between the two.
// Two kinds of 8-bit text come from elsewhere:
// - names read from a plain 8-bit field (a tar header's name, a pack's name
//   line) may come from a tool that wrote the ANSI code page: NameFrom8Bit
//   makes them UTF-8 where they enter;
// - the message catalogue's texts are Windows-1252 and stay so; a window
//   text that joins them with a path or a system reason is read by
//   WindowTextUtf16 at the display boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// Well-formed UTF-8: no overlong form (an overlong "." or "/" would slip past
// every name rule), no surrogate, nothing past U+10FFFF.
bool IsUtf8(std::string_view text);

// The UTF-16 of well-formed UTF-8; false, and `out` left as it was, for
// anything else.
bool Utf8ToUtf16(std::string_view text, std::u16string& out);

// The UTF-8 of UTF-16; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Each code point of `text` through `map`, as UTF-8; a byte that is not part
// of a well-formed sequence is kept as it is.
std::string MapCodePoints(std::string_view text, char32_t (*map)(char32_t));

// How many UTF-16 units well-formed UTF-8 takes: the unit in which Windows
// measures a name (a component holds at most 255 of them).
size_t Utf16Length(std::string_view text);

// Windows-1252 read as UTF-8. The five bytes it leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the code points of the same value, as in
// Windows' own conversion.
std::string Windows1252ToUtf8(std::string_view text);

// The ANSI code page's reading of `text`, as UTF-8: the system's code page on
// Windows, Windows-1252 elsewhere (what a Western installer would read).
std::string AnsiToUtf8(std::string_view text);

// A name from a plain 8-bit field, as UTF-8: kept when it is well-formed
// UTF-8 (ASCII is), else read in the ANSI code page, as the installer always
// read such names. A name in the ANSI code page that happens to be
// well-formed UTF-8 is rare: it takes a letter from 0xC2-0xF4 followed at
// once by one of the symbols 0x80-0xBF, which real names do not hold.
std::string NameFrom8Bit(std::string_view name);

// A window's text as UTF-16, for texts that join the catalogue's
// Windows-1252 with UTF-8 paths and reasons: each well-formed UTF-8 sequence
// of two to four bytes is its character, every other byte is Windows-1252.
// No catalogue text holds such a sequence (a test reads them all), so a
// catalogue text reads as it always did, and a path shows its real characters.
std::u16string WindowTextUtf16(std::string_view text);

}  // namespace kx
