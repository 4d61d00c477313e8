// kxbuild's command line: each command with its synopsis, its operands and
// its options as a table (tools/option_table.h); the usage is made from the
// same tables. A new option is one row in its command's table; a new
// command is one row in the command table and its options.
#pragma once

#include <string>
#include <vector>

#include "tools/installer_writer.h"
#include "tools/option_table.h"

namespace kx::tools {

struct CommandLine {
  std::string command;  // "build", "list", "extract", "verify", "manifest", "help" or "version"
  BuildRequest build;   // build's request, items included; no stub: the shipped one
  bool expand = false;     // extract: expand the packs as the installer does
  bool overwrite = false;  // extract: into a folder that is not empty
  bool winget = false;     // manifest: winget's
  std::vector<std::string> operands;  // every other command's names, in order
  std::string language;  // build: the shipped stub's language; empty: the build's own
};

// `args`: UTF-8, as the platform layer takes paths. Raises UsageError: one
// line of what is wrong and how to write it, and the command's usage line
// as its hint.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The whole usage, for --help.
std::string UsageText();

}  // namespace kx::tools
