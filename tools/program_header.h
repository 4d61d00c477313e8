// Whether the first bytes of a file are those of a program the installer
// can start: the "MZ" header, the "PE" header it points to, a program (not a
// DLL or an object file) for the installer's own machine, 32-bit x86. A
// 64-bit x64 or ARM64 program starts too, but only on 64-bit Windows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx::tools {

// Enough of a file to see its PE header: the "MZ" header may point that far.
constexpr size_t kProgramHeadBytes = 64 * 1024;

struct ProgramJudgement {
  enum Verdict { kStarts, kStarts64BitOnly, kNoProgram } verdict = kNoProgram;
  // kStarts64BitOnly: "a 64-bit x64 program"; kNoProgram: what it is
  // instead, in words ("a DLL, not a program", "text (\"#!/bin/sh\")").
  std::string what;
};

// `head`: the file's first bytes, up to kProgramHeadBytes.
ProgramJudgement JudgeProgramHeader(std::string_view head);

}  // namespace kx::tools
