/*
 * Turns a key into display text: it picks a catalogue column from the language code, fetches the
 * text, then writes the product's display name over each placeholder. FillFields fills numbered
 * fields in a separate pass.
 */
#include "i18n/lang_msg.h"

#include <cstddef>

namespace kx {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

Language SelectLanguage(std::string_view languageCode) {
  if (languageCode == "de") return Language::kGerman;
  if (languageCode == "fr") return Language::kFrench;
  if (languageCode == "it") return Language::kItalian;
  return Language::kEnglish;
}

std::string ReplaceProductPlaceholder(std::string_view text, std::string_view displayName) {
  std::string result;
  std::size_t from = 0;
  // Example: "Installazione di -##########-" with "Calderion 6" becomes "Installazione di
  // Calderion 6", and text without a placeholder comes back whole.
  for (std::size_t at = text.find(kProductPlaceholder); at != std::string_view::npos;
       at = text.find(kProductPlaceholder, from)) {
    result.append(text, from, at - from).append(displayName);
    from = at + kProductPlaceholder.size();
  }
  return result.append(text, from, std::string_view::npos);
}

std::string FillFields(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string result;
  for (size_t at = 0; at < text.size(); ++at) {
    const bool mark = text[at] == '%' && at + 1 < text.size();
    // "%1" gives field 0. "%0", "%%" or "%a" give a huge unsigned value that fails the test below,
    // so they are copied as they stand; a '%' at the end has no mark at all.
    const size_t field = mark ? static_cast<size_t>(text[at + 1] - '1') : values.size();
    if (field < values.size()) {
      result += values.begin()[field];
      // Skips the digit, so the inserted value is never scanned for marks.
      ++at;
    } else {
      result += text[at];
    }
  }
  return result;
}

std::string GetLangMsg(std::string_view key, const LangSettings& settings) {
  const std::string_view text = FindLangText(SelectLanguage(settings.languageCode), key);
  if (EqualsIgnoringAsciiCase(settings.productName, kProductPlaceholder)) return std::string(text);
  return ReplaceProductPlaceholder(text, settings.productDisplayName);
}

}  // namespace kx
