// Which names may become files inside the work directory.
//
// Pack names, the names derived from them and tar entry names come from a
// downloaded file, so they are hostile until proven otherwise. A name passes
// only when, joined below a directory, it can name nothing but a file or
// directory inside it on Windows: no absolute or drive paths, no "..", no
// alias that Windows would fold onto another name (trailing dots or blanks,
// device names, the "NAME~1.EXT" form of short names), no control bytes,
// nothing Windows cannot hold. Names are UTF-8 (utf8.h); one that is not is
// refused before any other rule runs.
// One rule serves every kind of name.
#pragma once

#include <string>

namespace kx {

// The longest path component Windows holds, in UTF-16 units.
constexpr size_t kMaxNameUnits = 255;

// Why `relative` (delimiters "\" or "/") may not be joined below its
// directory, in a few words; empty when it may. "." components are allowed;
// an empty last component marks a directory.
std::string UnsafeNameReason(const std::string& relative);
// As UnsafeNameReason: below `base`, a path of any length works.
std::string UnsafeJoinReason(const std::string& base, const std::string& relative);

bool IsSafeRelativeName(const std::string& relative);
bool IsSafeJoin(const std::string& base, const std::string& relative);

// True when Windows opens a device for this one path component: its part
// before the first dot, less trailing blanks, is CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, or COM or LPT with a digit 0-9 or a superscript one, two or three
// (UTF-8 C2 B9, C2 B2, C2 B3, or the Windows-1252 bytes B9, B2, B3), in any
// case.
bool IsDeviceName(const std::string& component);

}  // namespace kx
