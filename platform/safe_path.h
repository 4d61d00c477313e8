// Which names may become files inside the work directory.
//
// Pack names, the names derived from them and tar entry names come from a
// downloaded file, so they are hostile until proven otherwise. A name passes
// only when, joined below a directory, it can name nothing but a file or
// directory inside it on Windows: no absolute or drive paths, no "..", no
// alias that Windows would fold onto another name (trailing dots or blanks,
// device names), no control bytes. One rule serves every kind of name.
#pragma once

#include <string>

namespace kx {

// The longest full path the installer creates (MAX_PATH less the terminator).
constexpr size_t kMaxPathLength = 259;

// Why `relative` (delimiters "\" or "/") may not be joined below its
// directory, in a few words; empty when it may. "." components are allowed;
// an empty last component marks a directory.
std::string UnsafeNameReason(const std::string& relative);
// As UnsafeNameReason, and `base` + "\" + `relative` no longer than kMaxPathLength.
std::string UnsafeJoinReason(const std::string& base, const std::string& relative);

bool IsSafeRelativeName(const std::string& relative);
bool IsSafeJoin(const std::string& base, const std::string& relative);

// True when Windows opens a device for this one path component: its part
// before the first dot, less trailing blanks, is CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, or COM or LPT with a digit 0-9 or a superscript one, two or three
// (Windows-1252 0xB9, 0xB2, 0xB3), in any case.
bool IsDeviceName(const std::string& component);

}  // namespace kx
