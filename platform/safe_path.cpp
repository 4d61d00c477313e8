#include "platform/safe_path.h"

#include <vector>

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

bool IsDeviceDigit(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || u == 0xB9 || u == 0xB2 || u == 0xB3;
}

bool IsForbiddenByte(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
         c == '>' || c == '|';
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
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         IsDeviceDigit(stem[3]);
}

std::string UnsafeNameReason(const std::string& relative) {
  if (relative.empty()) return "the name is empty";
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
  const std::string reason = UnsafeNameReason(relative);
  if (!reason.empty()) return reason;
  if (base.size() + 1 + relative.size() > kMaxPathLength)
    return "the full path would be longer than " + std::to_string(kMaxPathLength) + " characters";
  return "";
}

bool IsSafeRelativeName(const std::string& relative) { return UnsafeNameReason(relative).empty(); }

bool IsSafeJoin(const std::string& base, const std::string& relative) {
  return UnsafeJoinReason(base, relative).empty();
}

}  // namespace kx
