// Paths of any length at the Windows system calls.
//
// Pure text work on UTF-16, so the rules run natively in the host tests too;
// the Windows side (wide_path_win32) makes a path absolute and calls this.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// 248 units with the terminator: CreateDirectory's limit, the lowest of the
// calls the installer makes (MAX_PATH less room for an 8.3 name).
constexpr size_t kLongPathFrom = 247;

// 1. From kLongPathFrom UTF-16 units on, a path gets "\\?\" ("\\?\UNC\" for a share), absolute first.
// 2. The prefix stops the system resolving "/", "." and "..": they are resolved here.
// 3. No call is tried again in the other form (not after ERROR_ALREADY_EXISTS either);
//    SetCurrentDirectory never gets the prefix (see SetCurrentDir).
//
// `absolute` is "X:\...", "\\server\share\..." or already "\\?\..." or
// "\\.\..." (returned as it is); anything else is returned as it is.
std::u16string ExtendedLengthPath(std::u16string_view absolute);

// True for "X:\..." (either delimiter), "\\server\share..." and "\\?\...":
// the paths that do not depend on a current directory.
bool IsAbsolutePath(std::u16string_view path);

}  // namespace kx
