// Access keys: a caption marks the letter after a single '&' ("&Ok" is
// pressed with O); "&&" shows one ampersand and marks nothing.
#pragma once

#include <string>

namespace kx {

// The marked character of `caption`, or 0 when it marks none.
char AccessKeyOf(const std::string& caption);

// Whether `key` is the access key of `caption`, whatever the letter case
// (Windows-1252 letters included).
bool IsAccessKey(char key, const std::string& caption);

// The caption as it reads: without the marks ("&Ok" is "Ok", "a&&b" is "a&b").
std::string WithoutAccessMarks(const std::string& caption);

}  // namespace kx
