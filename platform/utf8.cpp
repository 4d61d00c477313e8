/*
 * Checks and converts text between UTF-8, UTF-16 and Windows-1252. DecodeOne is the single test of
 * well-formed UTF-8. IsUtf8 and Utf8ToUtf16 stop at its 0 result, Utf16Length counts on past it,
 * and MapCodePoints and WindowTextUtf16 use it to pass one byte through as it is or read it as
 * Windows-1252. AppendUtf8 and AppendUtf16 encode one code point each. Utf16ToUtf8 pairs
 * surrogates itself.
 */
#include "platform/utf8.h"

namespace kx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the well-formed UTF-8 sequence at `at` (1 to 4) with its
// code point in `cp`, or 0 when none starts there. The second byte's range
// depends on the first (RFC 3629's table): that is what shuts out overlong
// forms (C0, C1, E0 80-9F, F0 80-8F), surrogates (ED A0-BF) and code points
// past U+10FFFF (F4 90-BF, F5-FF).
size_t DecodeOne(std::string_view text, size_t at, char32_t& cp) {
  // No bounds check here: callers keep at < size, and bytes past the first are read only after the
  // length test below.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t length = 0;
  // low and high bound only the second byte; third and fourth bytes are always 80-BF.
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text gives 0. The subtraction cannot wrap because at <
  // size.
  if (text.size() - at < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
    // Each continuation byte adds six bits. C3 A9 gives cp = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  return length;
}

void AppendUtf16(char32_t cp, std::u16string& out) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
    return;
  }
  // U+1F600 leaves 0xF600. 0xF600 >> 10 = 0x3D gives D83D, and its low ten bits 0x200 give DE00.
  cp -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (cp >> 10));
  out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

// Picks 1 to 4 bytes by range. U+20AC gives E2, 0x80 | 0x02 = 82, then 0x80 | 0x2C = AC.
void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// 0x80-0x9F of Windows-1252; the undefined five keep their own value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Windows1252Char(unsigned char c) {
  // Only 0x80-0x9F go through the table. Every other byte is the code point of the same value.
  return c >= 0x80 && c < 0xA0 ? kWindows1252High[c - 0x80] : static_cast<char16_t>(c);
}

}  // namespace

bool IsUtf8(std::string_view text) {
  char32_t cp;
  for (size_t i = 0; i < text.size();) {
    const size_t n = DecodeOne(text, i, cp);
    if (n == 0) return false;
    i += n;
  }
  // Empty text is well-formed.
  return true;
}

bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
  std::u16string wide;
  // text.size() is an upper bound: no byte yields more than one UTF-16 unit, and four bytes yield
  // two.
  wide.reserve(text.size());
  char32_t cp;
  for (size_t i = 0; i < text.size();) {
    const size_t n = DecodeOne(text, i, cp);
    if (n == 0) return false;
    AppendUtf16(cp, wide);
    i += n;
  }
  out = std::move(wide);
  return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    const bool high = cp >= 0xD800 && cp <= 0xDBFF;
    // Only a high surrogate directly followed by a low one pairs. A lone low surrogate, or a high
    // one at the end or before anything else, becomes U+FFFD.
    const bool pairs = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pairs) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(cp, out);
  }
  return out;
}

std::string MapCodePoints(std::string_view text, char32_t (*map)(char32_t)) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t cp = 0;
    const size_t length = DecodeOne(text, at, cp);
    if (length == 0) {
      // The bad byte is copied and decoding restarts at the very next byte, so later well-formed
      // sequences are still mapped.
      out += text[at++];
      continue;
    }
    AppendUtf8(map(cp), out);
    at += length;
  }
  return out;
}

size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  char32_t cp;
  for (size_t i = 0; i < text.size();) {
    const size_t n = DecodeOne(text, i, cp);
    // Only four-byte sequences need a surrogate pair. An ill-formed byte counts as one unit and is
    // stepped over singly.
    units += n == 4 ? 2 : 1;
    i += n ? n : 1;
  }
  return units;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(Windows1252Char(static_cast<unsigned char>(c)), out);
  return out;
}

std::string NameFrom8Bit(std::string_view name) {
  // Nothing is converted when the name is already well-formed UTF-8, so ASCII always passes
  // unchanged.
  return IsUtf8(name) ? std::string(name) : AnsiToUtf8(name);
}

std::u16string WindowTextUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  char32_t cp;
  for (size_t i = 0; i < text.size();) {
    const size_t n = DecodeOne(text, i, cp);
    if (n == 0) {
      // A byte that starts no well-formed sequence is one Windows-1252 character. ASCII decodes to
      // the same value either way.
      out += Windows1252Char(static_cast<unsigned char>(text[i++]));
      continue;
    }
    AppendUtf16(cp, out);
    i += n;
  }
  return out;
}

}  // namespace kx
