#include "platform/long_path.h"

#include <algorithm>
#include <vector>

namespace kx {

namespace {

bool IsDelimiter(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool IsDrivePath(std::u16string_view p) {
  return p.size() >= 3 && IsDriveLetter(p[0]) && p[1] == u':' && IsDelimiter(p[2]);
}

bool IsUncPath(std::u16string_view p) {
  return p.size() >= 2 && IsDelimiter(p[0]) && IsDelimiter(p[1]);
}

bool IsDevicePath(std::u16string_view p) {
  return p.size() >= 4 && IsUncPath(p) && (p[2] == u'?' || p[2] == u'.') && IsDelimiter(p[3]);
}

std::vector<std::u16string_view> Steps(std::u16string_view rest) {
  std::vector<std::u16string_view> steps;
  size_t begin = 0;
  // Running up to rest.size() inclusive emits the last step too: "a\b\" yields "a", "b" and an
  // empty last step, and "" yields one empty step.
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && !IsDelimiter(rest[i])) continue;
    steps.push_back(rest.substr(begin, i - begin));
    begin = i + 1;
  }
  return steps;
}

// The steps after the root with "." dropped and ".." taking its parent away
// (never the root itself); empty steps go, as the system would read them.
std::u16string ResolvedSteps(std::u16string_view rest) {
  std::vector<std::u16string_view> kept;
  for (const std::u16string_view step : Steps(rest)) {
    if (step.empty() || step == u".") continue;
    if (step == u"..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(step);
  }
  std::u16string out;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i) out += u'\\';
    out += kept[i];
  }
  // A trailing delimiter survives, so "C:\a\b\" keeps its directory form; when nothing is left,
  // none is added, so the drive's own delimiter is not doubled.
  if (!rest.empty() && IsDelimiter(rest.back()) && !out.empty()) out += u'\\';
  return out;
}

}  // namespace

bool IsAbsolutePath(std::u16string_view path) { return IsDrivePath(path) || IsUncPath(path); }

std::u16string ExtendedLengthPath(std::u16string_view absolute) {
  if (absolute.size() < kLongPathFrom || IsDevicePath(absolute)) return std::u16string(absolute);
  if (IsDrivePath(absolute)) {
    std::u16string out = u"\\\\?\\";
    out += absolute.substr(0, 2);
    out += u'\\';
    return out + ResolvedSteps(absolute.substr(3));
  }
  if (IsUncPath(absolute)) {
    // The server and the share are the root: ".." never climbs above them.
    const std::vector<std::u16string_view> steps = Steps(absolute.substr(2));
    if (steps.size() < 2 || steps[0].empty() || steps[1].empty()) return std::u16string(absolute);
    // For "\\srv\share\x", 2 + 3 + 1 + 5 = 11, the index of the delimiter after the share, so the
    // rest starts at 12; min keeps substr in range when the path ends at the share.
    const size_t rootLength = 2 + steps[0].size() + 1 + steps[1].size();
    std::u16string out = u"\\\\?\\UNC\\";
    out += steps[0];
    out += u'\\';
    out += steps[1];
    const std::u16string rest = ResolvedSteps(absolute.substr(std::min(rootLength + 1, absolute.size())));
    if (!rest.empty()) out += u'\\' + rest;
    return out;
  }
  return std::u16string(absolute);
}

}  // namespace kx
