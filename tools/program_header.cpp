/*
 * Judges from a file's first bytes whether it is a Windows program that can start, and says in
 * words what it is otherwise. JudgeProgramHeader checks, in order: "MZ", the PE signature it
 * points to, the DLL and executable flags, the machine, and whether the optional header's magic
 * fits the machine. A file without "MZ" is described by KindOfData. The verdict is kStarts for
 * 32-bit x86, kStarts64BitOnly for x64 and ARM64, and kNoProgram otherwise.
 */
#include "tools/program_header.h"

#include <cstdint>
#include <cstdio>

#include "tools/le_fields.h"

namespace kx::tools {

// Where the fields stand, little-endian: the "MZ" header's offset 0x3C holds
// the PE header's offset; there "PE\0\0", then the file header (machine at 4,
// characteristics at 22) and the optional header, whose magic (at 24) is
// 0x10B for a 32-bit image and 0x20B for a 64-bit one.
namespace {

constexpr uint16_t kI386 = 0x014C, kX64 = 0x8664, kArm64 = 0xAA64;
constexpr uint16_t kExecutableImage = 0x0002, kDll = 0x2000;
constexpr uint16_t kPe32Magic = 0x10B, kPe32PlusMagic = 0x20B;

bool StartsWith(std::string_view head, std::string_view start) {
  return head.substr(0, start.size()) == start;
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

// What a file that is no Windows program is, from its first bytes.
std::string KindOfData(std::string_view head) {
  // Entries are tried in order, and the first matching prefix decides.
  static const struct {
    std::string_view start;
    const char* what;
  } kKnown[] = {
      {"\x7F" "ELF", "a Linux program (ELF)"},
      {"PK\x03\x04", "a zip archive"},
      {"\xD0\xCF\x11\xE0", "an MSI package or another compound document"},
      {"\x1F\x8B", "gzip data"},
      {"%PDF", "a PDF document"},
      {"\xCF\xFA\xED\xFE", "a macOS program"},
      {"\xCA\xFE\xBA\xBE", "a macOS program"},
  };
  for (const auto& k : kKnown)
    if (StartsWith(head, k.start)) return k.what;
  // Only the first 24 bytes are examined. Any control byte other than tab, CR or LF, or DEL,
  // counts as binary.
  const std::string_view first = head.substr(0, 24);
  for (unsigned char c : first)
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
      return "data that is no program";
  std::string text;
  // Line breaks and tabs are shown as spaces so the description stays on one line; "..." marks a
  // longer head.
  for (char c : first) text += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
  return std::string(StartsWith(head, "#!") ? "a script" : "text") + " (\"" + text +
         (head.size() > first.size() ? "...\")" : "\")");
}

std::string MachineName(uint32_t machine) {
  switch (machine) {
    case 0x01C0: case 0x01C2: case 0x01C4: return "32-bit ARM";
    case 0x0200: return "Itanium";
    case 0x0EBC: return "EFI byte code";
    default: return "machine " + Hex(machine);
  }
}

ProgramJudgement NoProgram(std::string what) {
  return {ProgramJudgement::kNoProgram, std::move(what)};
}

}  // namespace

ProgramJudgement JudgeProgramHeader(std::string_view head) {
  if (head.empty()) return NoProgram("an empty file");
  if (!StartsWith(head, "MZ")) return NoProgram(KindOfData(head));
  if (head.size() < 0x40) return NoProgram("cut short inside its \"MZ\" header");
  const uint32_t pe = Le32(head, 0x3C);
  // Testing pe > size first keeps the subtraction from wrapping. At least 26 bytes are needed from
  // the signature to read the magic at +24.
  if (pe > head.size() || head.size() - pe < 26 || head.substr(pe, 4) != std::string_view("PE\0\0", 4))
    return NoProgram("an MS-DOS program: its \"MZ\" header leads to no \"PE\" header");
  const uint32_t machine = Le16(head, pe + 4);
  const uint32_t characteristics = Le16(head, pe + 22);
  const uint32_t magic = Le16(head, pe + 24);
  // The DLL flag is tested before the executable flag, so a DLL is named as such whatever its
  // other flags say.
  if (characteristics & kDll) return NoProgram("a DLL, not a program");
  if (!(characteristics & kExecutableImage))
    return NoProgram("not marked as a program that can run (an object file?)");
  const bool wide = machine == kX64 || machine == kArm64;
  if (machine != kI386 && !wide)
    return NoProgram("a program for " + MachineName(machine) + ", not for x86 or x64");
  // The magic must match the machine's width, so an x64 machine with 0x10B magic is refused.
  if (magic != (wide ? kPe32PlusMagic : kPe32Magic))
    return NoProgram("a program whose optional header (magic " + Hex(magic) +
                     ") does not match its machine");
  if (!wide) return {ProgramJudgement::kStarts, "a 32-bit x86 program"};
  return {ProgramJudgement::kStarts64BitOnly,
          machine == kX64 ? "a 64-bit x64 program" : "a 64-bit ARM64 program"};
}

}  // namespace kx::tools
