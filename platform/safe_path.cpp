#include "platform/safe_path.h"

#include <string_view>
#include <vector>

#include "platform/utf8.h"

namespace kx {

namespace {

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts(1);
  for (char c : path) {
    if (c == '\\' || c == '/')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// ASCII only: the device names are ASCII, and a locale must not decide.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A digit, or a superscript one, two or three: in UTF-8 (C2 B9, C2 B2,
// C2 B3) as names are inside the program, or as the single Windows-1252 byte.
// On a system whose code page is UTF-8, "COM" and a superscript one name a port too.
bool IsDeviceDigit(std::string_view s) {
  const auto superscript = [](unsigned char c) { return c == 0xB9 || c == 0xB2 || c == 0xB3; };
  if (s.size() == 1)
    return (s[0] >= '0' && s[0] <= '9') || superscript(static_cast<unsigned char>(s[0]));
  return s.size() == 2 && static_cast<unsigned char>(s[0]) == 0xC2 &&
         superscript(static_cast<unsigned char>(s[1]));
}

bool IsForbiddenByte(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
         c == '>' || c == '|';
}

// "NAME~1.EXT": at most 8 bytes before one optional dot, ending in "~" and
// digits, at most 3 after it. NTFS gives long names such a second name, so
// one may open a file another entry delivered under its long name.
bool IsShortNameAlias(const std::string& part) {
  const size_t dot = part.find('.');
  if (dot != std::string::npos && (part.find('.', dot + 1) != std::string::npos || part.size() - dot - 1 > 3))
    return false;
  const std::string stem = part.substr(0, dot);
  const size_t tilde = stem.rfind('~');
  if (stem.size() > 8 || tilde == std::string::npos || tilde + 1 == stem.size()) return false;
  for (size_t i = tilde + 1; i < stem.size(); ++i)
    if (stem[i] < '0' || stem[i] > '9') return false;
  return true;
}

std::string ComponentReason(const std::string& part) {
  if (part == ".") return "";
  if (part == "..") return "a \"..\" component leads outside the folder";
  for (unsigned char c : part)
    if (IsForbiddenByte(c)) return "a control byte or one of :*?\"<>| in \"" + part + "\"";
  // Windows strips trailing dots and blanks: "setup.exe." would open setup.exe.
  const char last = part.back();
  if (last == '.' || last == ' ')
    return "\"" + part + "\" ends in a dot or blank, which Windows drops";
  if (IsDeviceName(part)) return "\"" + part + "\" is a device name on Windows";
  if (IsShortNameAlias(part))
    return "\"" + part + "\" has the form of a short (8.3) name, which can be another file's "
           "second name on Windows";
  if (Utf16Length(part) > kMaxNameUnits)
    return "\"" + part + "\" is longer than " + std::to_string(kMaxNameUnits) +
           " UTF-16 units, the most a Windows name holds";
  return "";
}

}  // namespace

bool IsDeviceName(const std::string& component) {
  std::string stem = component.substr(0, component.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  stem = UpperAscii(stem);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
      stem == "CONOUT$")
    return true;
  return stem.size() > 3 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         IsDeviceDigit(std::string_view(stem).substr(3));
}

std::string UnsafeNameReason(const std::string& relative) {
  if (relative.empty()) return "the name is empty";
  // Before any other rule: an overlong form can decode to "." or "/".
  if (!IsUtf8(relative)) return "the name is not valid UTF-8";
  const std::vector<std::string> parts = SplitComponents(relative);
  // A leading delimiter makes the name absolute (or UNC).
  if (parts.front().empty()) return "the name is an absolute path";
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    if (parts[i].empty()) {
      if (last) continue;  // "docs/" is a directory entry
      return "two delimiters in a row";  // "a//b" has no meaning worth trusting
    }
    const std::string reason = ComponentReason(parts[i]);
    if (!reason.empty()) return reason;
  }
  return "";
}

std::string UnsafeJoinReason(const std::string& base, const std::string& relative) {
  // Any length of path works (the long form, long_path.h); the directory
  // itself comes from the system, not from the download.
  (void)base;
  return UnsafeNameReason(relative);
}

bool IsSafeRelativeName(const std::string& relative) { return UnsafeNameReason(relative).empty(); }

bool IsSafeJoin(const std::string& base, const std::string& relative) {
  return UnsafeJoinReason(base, relative).empty();
}

}  // namespace kx
