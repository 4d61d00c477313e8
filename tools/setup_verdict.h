// Whether the installer would start setup.exe, worked out from what each
// pack puts into the work directory, in the dispatch's order: a pack that
// stays is a file under its own name; a tar (".str", or the tar inside a
// compressed pack) adds its entries; a compressed single file adds its
// target, which can never be setup.exe (the table check refuses that).
// `build` and `verify` both end with this verdict, so the builder refuses
// what `verify` would call an installer that will not run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kx::tools {

// One tar entry as the installer's reader sees it.
struct TarItem {
  std::string name;      // as stored, "/" separators
  int64_t dataSize = 0;  // the bytes it writes (0 for links and the like)
  std::string head;      // an entry that lands on setup.exe: its first bytes
};

// What one pack puts into the work directory.
struct PackContents {
  std::string name;            // the pack's name
  int64_t length = 0;          // for a pack that stays: its bytes
  bool holdsTar = false;       // a kind that holds a tar (core/codec_packs.h)
  std::vector<TarItem> items;  // its tar's entries, in order
  std::string head;            // a pack that stays as setup.exe: its first bytes
};

struct SetupVerdict {
  bool starts = false;
  std::string from;     // the pack that leaves setup.exe there
  std::string why;      // when it does not start: why, in a few words
  std::string warning;  // when it starts, but not everywhere the installer does
};

// Whether a pack of this name, or a tar entry of this name at the top of
// its tar, lands on setup.exe: those need their first bytes
// (tools/program_header.h) for the verdict.
bool PackLandsOnSetup(const std::string& packName);
bool EntryLandsOnSetup(const std::string& entryName);

SetupVerdict JudgeSetup(const std::vector<PackContents>& packs);

}  // namespace kx::tools
