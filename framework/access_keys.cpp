#include "framework/access_keys.h"

#include <windows.h>

namespace kx {

namespace {

char Upper(char c) {
  char text[2] = {c, 0};
  CharUpperBuffA(text, 1);
  return text[0];
}

}  // namespace

char AccessKeyOf(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return caption[i + 1];
    ++i;  // a doubled ampersand is a plain one
  }
  return 0;
}

std::string WithoutAccessMarks(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // the mark goes, the next one stays
    out += caption[i];
  }
  return out;
}

bool IsAccessKey(char key, const std::string& caption) {
  const char marked = AccessKeyOf(caption);
  return key != 0 && marked != 0 && Upper(marked) == Upper(key);
}

}  // namespace kx
