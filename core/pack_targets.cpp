#include "core/pack_targets.h"

#include "core/codec_packs.h"
#include "core/pack_dispatch.h"
#include "platform/file_io.h"
#include "platform/safe_path.h"

namespace kx {

namespace {

constexpr const char* kSetupProgram = "setup.exe";

// Windows-1252 upper case: ASCII, the accented letters from 0xE0 (but the
// division sign 0xF7), and the four letters the code page places elsewhere.
char UpperCp1252(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return static_cast<char>(u - 0x20);
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

std::string FoldedComponent(std::string part) {
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
  for (char& c : part) c = UpperCp1252(c);
  return part;
}

std::string TargetReason(const std::string& target) {
  const std::string reason = UnsafeNameReason(target);
  if (!reason.empty()) return reason;
  if (target.back() == '\\' || target.back() == '/') return "it names a folder";
  return "";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Which pack's name or target `folded` falls on, other than pack `self`'s own target.
std::string Collision(const std::vector<TExtraPack>& table, size_t self, const std::string& folded) {
  if (folded == FoldedName(kSetupProgram)) return "setup.exe";
  for (size_t j = 0; j < table.size(); ++j) {
    if (FoldedName(table[j].Name) == folded) return "the pack " + Quoted(table[j].Name);
    const std::string other = ExpansionTarget(table[j].Name);
    if (j != self && !other.empty() && FoldedName(other) == folded)
      return "the expansion of the pack " + Quoted(table[j].Name);
  }
  return "";
}

}  // namespace

std::string FoldedName(const std::string& name) {
  std::string folded, part;
  const auto flush = [&] {
    if (!part.empty() && part != ".") {
      if (!folded.empty()) folded += '\\';
      folded += FoldedComponent(part);
    }
    part.clear();
  };
  for (char c : name) {
    if (c == '\\' || c == '/')
      flush();
    else
      part += c;
  }
  flush();
  return folded;
}

std::string ExpansionTarget(const std::string& name) {
  const CodecPackKind* kind = FindCodecPackKind(PackExtension(name));
  if (kind == nullptr) return "";
  const std::string b = name.substr(0, name.size() - 4);
  return kind->holdsTar ? b + ".tar" : b;
}

std::string PackTableProblem(const std::vector<TExtraPack>& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (CodecPackKindOf(table[i].Name) == nullptr) continue;
    // A pack named only ".sgz" expands into a file without a name.
    const std::string target = ExpansionTarget(table[i].Name);
    const std::string what = "the pack " + Quoted(table[i].Name) + " expands into " + Quoted(target);
    const std::string reason = TargetReason(target);
    if (!reason.empty()) return what + ", which is refused: " + reason;
    const std::string other = Collision(table, i, FoldedName(target));
    if (!other.empty()) return what + ", which Windows takes for " + other;
  }
  return "";
}

void RefuseUnsafeTarget(const std::string& name) {
  if (CodecPackKindOf(name) == nullptr) return;
  const std::string target = ExpansionTarget(name);
  const std::string reason = TargetReason(target);
  if (!reason.empty())
    throw DamagedData("The pack \"" + name + "\" expands into \"" + target + "\", which is refused: " +
                      reason + ".");
}

}  // namespace kx
