#include "platform/safe_path.h"

#include <cctype>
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

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$, with or without an
// extension: Windows opens the device instead of a file of that name.
bool IsDeviceName(const std::string& component) {
  const std::string stem = Upper(component.substr(0, component.find('.')));
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
      stem == "CONOUT$")
    return true;
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         stem[3] >= '0' && stem[3] <= '9';
}

bool IsForbiddenByte(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
         c == '>' || c == '|';
}

bool IsSafeComponent(const std::string& part) {
  if (part == ".") return true;
  if (part == "..") return false;
  for (unsigned char c : part)
    if (IsForbiddenByte(c)) return false;
  // Windows strips trailing dots and blanks: "setup.exe." would open setup.exe.
  const char last = part.back();
  if (last == '.' || last == ' ') return false;
  return !IsDeviceName(part);
}

}  // namespace

bool IsSafeRelativeName(const std::string& relative) {
  if (relative.empty()) return false;
  const std::vector<std::string> parts = SplitComponents(relative);
  // A leading delimiter makes the name absolute (or UNC).
  if (parts.front().empty()) return false;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    if (parts[i].empty()) {
      if (last) continue;  // "docs/" is a directory entry
      return false;        // "a//b" has no meaning worth trusting
    }
    if (!IsSafeComponent(parts[i])) return false;
  }
  return true;
}

bool IsSafeJoin(const std::string& base, const std::string& relative) {
  return IsSafeRelativeName(relative) && base.size() + 1 + relative.size() <= kMaxPathLength;
}

}  // namespace kx
