// The compiled-in message catalogue: Windows-1252 texts in four languages.
#pragma once

#include <string_view>

namespace kx {

// The order is that of the catalogue's columns.
enum class Language { kItalian, kEnglish, kGerman, kFrench };

// The text that `language`'s list holds for `key` (exact, case-sensitive
// match), or an empty view when that list has no such key. Never falls back
// to another language. The view points into static storage.
std::string_view FindLangText(Language language, std::string_view key);

}  // namespace kx
