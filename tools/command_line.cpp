/*
 * Parses kxbuild's arguments into a CommandLine and writes its help text. ParseCommandLine answers
 * help and version first, picks a row of kCommands by the first argument, and hands the rest to
 * ParseFor. ParseFor sets defaults, builds that command's option table, whose setters write
 * straight into the CommandLine, then checks the operand count and runs the command's cross-option
 * check. UsageText walks the same tables, so help and parsing list the same options.
 */
#include "tools/command_line.h"

#include <algorithm>
#include <thread>

#include "tools/stub_location.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace {

// zstd takes at most 64 workers in a 32-bit program: kxbuild.exe must take
// every count the Linux builder takes, for the same bytes.
constexpr int kMostThreads = 64;

// Codec names are taken only exactly as written. A name that matches once lowered gets its own
// message, so "ZSTD" is told to write "zstd".
SetValue StoreCodec(Codec& target) {
  return [&target](const std::string& value) {
    if (const auto codec = ParseCodec(value)) {
      target = *codec;
      return;
    }
    if (ParseCodec(Lower(value)))
      throw ValueError("codec names are written in lower case: --codec " + Lower(value));
    throw ValueError("no such codec: write --codec gzip, --codec zstd or --codec xz");
  };
}

// ParseFrameSize gives 0 for anything it cannot read, and 0 is refused here too, so both "0" and
// "8X" fail. Whether the size suits the codec is left to CheckBuild.
SetValue StoreFrameSize(uint64_t& target) {
  return [&target](const std::string& value) {
    target = ParseFrameSize(value);
    if (target == 0)
      throw ValueError("a frame size is a whole number of bytes above 0, of KiB with K or of "
                       "MiB with M, as 8M or 512K");
  };
}

// Only the form is checked; the text as given is kept, not the parsed numbers.
SetValue StoreProductVersion(std::string& target) {
  return [&target](const std::string& value) {
    if (!ParseVersionNumbers(value))
      throw ValueError("a version is four whole numbers from 0 to 65535 with dots between, as "
                       "6.1.2.0");
    target = value;
  };
}

SetValue StoreStampText(std::string& target) {
  return [&target](const std::string& value) {
    const std::string problem = StampTextProblem(value);
    if (!problem.empty()) throw ValueError(problem);
    target = value;
  };
}

SetValue StoreLanguage(std::string& target) {
  return [&target](const std::string& value) {
    const std::string problem = StubLanguageProblem(value);
    if (!problem.empty()) throw ValueError(problem);
    target = value;
  };
}

// The setters bind to fields of `c`, so the table is usable only while `c` lives. The --level
// range 1-19 is the widest codec's; LevelProblem narrows it per codec once every option is read,
// since --codec may come after --level.
OptionTable BuildOptions(CommandLine& c) {
  BuildRequest& r = c.build;
  return {
      {{"--stub"}, "STUB.exe",
       "the installer stub the packs follow; without it, the stub\n"
       "shipped with kxbuild (--version says which)",
       StorePath(r.stub)},
      {{"--language"}, "it|en|de|fr",
       "the stub shipped in this language (default: the build's own)", StoreLanguage(c.language)},
      {{"-o", "--output"}, "OUT.exe", "the installer to write", StorePath(r.output), true},
      {{"--codec"}, "gzip|zstd|xz", "for folders; default zstd", StoreCodec(r.codec.codec)},
      {{"--level"}, "N", "gzip 1-9 (default 6), zstd 1-19 (default 19), xz 1-9 (default 9)",
       StoreWhole(r.codec.level, 1, 19, "a level is a whole number: gzip 1-9, zstd 1-19, xz 1-9")},
      {{"--threads"}, "N",
       "zstd and xz use this many cores (default: all); the bytes\n"
       "never depend on it",
       StoreWhole(r.codec.threads, 1, kMostThreads,
                  "the thread count is a whole number from 1 to " + std::to_string(kMostThreads))},
      {{"--frame-size"}, "SIZE",
       "zstd frames and xz blocks of SIZE bytes (\"8M\", \"512K\";\n"
       "default zstd 32M, xz 64M), which the installer decodes side by side",
       StoreFrameSize(r.codec.frameSize)},
      {{"--no-record"}, "", "no integrity record before the packs (the plain pack format)",
       StoreFlag(r.record, false)},
      {{"--without-setup"}, "",
       "the installer is meant not to start setup.exe (a warning\ninstead of a refusal)",
       StoreFlag(r.withoutSetup, true)},
      {{"--allow-overlap"}, "",
       "two items may deliver the same file (a warning names the one\n"
       "the installer keeps, instead of a refusal)",
       StoreFlag(r.allowOverlap, true)},
      {{"--product-version"}, "X.Y.Z.W",
       "the release's file and product version, in the\ninstaller's version information",
       StoreProductVersion(r.stamp.productVersion)},
      {{"--product-name"}, "TEXT", "the product name there", StoreStampText(r.stamp.productName)},
      {{"--company"}, "TEXT", "the company name there", StoreStampText(r.stamp.company)},
      {{"--description"}, "TEXT", "the file description there",
       StoreStampText(r.stamp.description)},
      {{"--icon"}, "FILE.ico", "the installer's icon, in place of the stub's", StorePath(r.stamp.icon)},
  };
}

OptionTable ExtractOptions(CommandLine& c) {
  return {
      {{"--expand"}, "", "expand the packs as the installer does", StoreFlag(c.expand, true)},
      {{"--force", "--overwrite"}, "", "write into a folder that is not empty, over its files",
       StoreFlag(c.overwrite, true)},
  };
}

OptionTable ManifestOptions(CommandLine& c) {
  return {
      {{"--winget"}, "",
       "the installer's entry for a winget manifest (YAML): its hash,\n"
       "switches and exit codes; make it of the signed installer",
       StoreFlag(c.winget, true), true},
  };
}

OptionTable NoOptions(CommandLine&) { return {}; }

// A size as --frame-size takes it: in MiB or KiB where it is whole ones.
std::string SizeInUnits(uint64_t bytes) {
  // For example, 8388608 gives "8M", 524288 gives "512K", and 1000 stays "1000".
  if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + "M";
  if (bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + "K";
  return std::to_string(bytes);
}

// What a build's options say together.
void CheckBuild(const CommandLine& c) {
  // --stub and --language both choose the stub, so giving both is refused.
  if (!c.build.stub.empty() && !c.language.empty()) throw UsageError(kStubChosenTwice);
  const std::string problem = LevelProblem(c.build.codec.codec, c.build.codec.level);
  if (!problem.empty())
    throw UsageError("--level " + std::to_string(c.build.codec.level) + ": " + problem);
  // Runs after all options are read, so codec, level and frame size are judged together whatever
  // their order; a frame size of 0 means the default and passes.
  const uint64_t frameSize = c.build.codec.frameSize;
  const std::string frames = FrameSizeProblem(c.build.codec.codec, frameSize);
  if (!frames.empty()) throw UsageError("--frame-size " + SizeInUnits(frameSize) + ": " + frames);
}

void CheckNothing(const CommandLine&) {}

// One row per subcommand: `options` builds its table against a CommandLine, and `check` runs once
// every option and operand is read.
struct Command {
  const char* name;
  const char* synopsis;  // after "kxbuild "
  const char* before;    // help lines above the options
  const char* after;     // and below them
  std::vector<std::string> operands;  // as the synopsis names them; empty: any number
  OptionTable (*options)(CommandLine&);
  void (*check)(const CommandLine&);
};

// Help lists the commands in this order. Only build leaves `operands` empty, so it alone takes any
// number of items.
const Command kCommands[] = {
    {"build", "build [--stub STUB.exe | --language CODE] -o OUT.exe [options] ITEM...",
     "ITEM: a folder (packed as a tar in \"<folder>.szt\" with zstd, \".stz\"\n"
     "with gzip, \".sxt\" with xz), a file (packed under its name), or\n"
     "NAME=PATH; packs follow in the order given",
     "Every compressed file given is expanded once on trial, as the installer\n"
     "would; the build ends with the check verify ends with.",
     {}, BuildOptions, CheckBuild},
    {"list", "list INSTALLER", "", "", {"INSTALLER"}, NoOptions, CheckNothing},
    {"extract", "extract INSTALLER DIR [options]", "", "", {"INSTALLER", "DIR"}, ExtractOptions,
     CheckNothing},
    {"verify", "verify INSTALLER", "", "", {"INSTALLER"}, NoOptions, CheckNothing},
    {"manifest", "manifest --winget INSTALLER", "", "", {"INSTALLER"}, ManifestOptions,
     CheckNothing},
};

const char kCommandChoice[] = "build, list, extract, verify or manifest";
const char kHelpHint[] = " (kxbuild --help says more)";

std::string Hint(const Command* command) {
  if (!command)
    return std::string("usage: kxbuild build|list|extract|verify|manifest ...") + kHelpHint;
  return std::string("usage: kxbuild ") + command->synopsis + kHelpHint;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

// With wanted {INSTALLER, DIR} and one operand given, this reports "missing DIR"; with three, it
// names both wanted operands and the extra one.
void CheckOperands(const Command& command, const std::vector<std::string>& operands) {
  const std::vector<std::string>& wanted = command.operands;
  if (wanted.empty()) return;
  if (operands.size() < wanted.size()) throw UsageError("missing " + wanted[operands.size()]);
  if (operands.size() == wanted.size()) return;
  std::string named, extra;
  for (const std::string& w : wanted) named += (named.empty() ? "" : " ") + w;
  for (size_t i = wanted.size(); i < operands.size(); ++i) extra += " " + operands[i];
  throw UsageError(std::string(command.name) + " takes " + named + " only; more given:" + extra);
}

CommandLine ParseFor(const Command& command, const std::vector<std::string>& args) {
  CommandLine c;
  c.command = command.name;
  // The defaults are set before the options are read, so any option given overrides them.
  c.build.codec.codec = DefaultCodec();
  // All cores by default, kept within 1..64; hardware_concurrency may report 0, which the clamp
  // turns into 1.
  c.build.codec.threads = std::clamp(std::thread::hardware_concurrency(), 1u,
                                     static_cast<unsigned>(kMostThreads));
  const OptionTable table = command.options(c);
  std::vector<std::string> operands = ParseOptions(args, table);
  CheckOperands(command, operands);
  command.check(c);
  // A build's operands become its items; every other command keeps them as plain operands.
  if (c.command == "build")
    c.build.items = std::move(operands);
  else
    c.operands = std::move(operands);
  return c;
}

// Help lines: the first indented by `indent`, the rest by `more`.
std::string Indented(const std::string& text, size_t indent, size_t more) {
  std::string out(indent, ' ');
  for (char ch : text) {
    out += ch;
    if (ch == '\n') out += std::string(more, ' ');
  }
  return out + "\n";
}

std::string OptionHelp(const OptionRow& row) {
  std::string names;
  // For names {"-o", "--output"} with value OUT.exe this gives "-o OUT.exe, --output OUT.exe", and
  // each name is followed by its value.
  for (const std::string& name : row.names)
    names += (names.empty() ? "" : ", ") + name + (row.value.empty() ? "" : " " + row.value);
  return Indented(names + ": " + row.help, 6, 12);
}

// A command line that asks and is answered, whatever else it holds.
CommandLine Answer(const char* command) {
  CommandLine c;
  c.command = command;
  return c;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  // Only arguments before a "--" are searched for --help and -h, so after it they are names. Help
  // wins over everything before it, even an unknown command or none.
  const auto end = std::find(args.begin(), args.end(), "--");
  if (std::find(args.begin(), end, "--help") != end || std::find(args.begin(), end, "-h") != end)
    return Answer("help");
  if (args.empty())
    throw UsageError(std::string("no command given: ") + kCommandChoice, Hint(nullptr));
  // --version counts only as the first argument; anywhere else it falls to the command's options
  // and is refused there.
  if (args.front() == "--version") return Answer("version");
  const Command* command = FindCommand(args.front());
  // An option written before any command gets its own message rather than "no such command".
  if (!command && !args.front().empty() && args.front()[0] == '-')
    throw UsageError(args.front() + ": the command comes first (" + kCommandChoice +
                         "), then its options",
                     Hint(nullptr));
  if (!command)
    throw UsageError(args.front() + ": no such command; write " + kCommandChoice, Hint(nullptr));
  // Errors raised while parsing a known command are raised again with that command's own usage
  // hint in place of the generic one.
  try {
    return ParseFor(*command, std::vector<std::string>(args.begin() + 1, args.end()));
  } catch (const UsageError& e) {
    throw UsageError(e.what(), Hint(command));
  }
}

std::string UsageText() {
  std::string text = "usage:\n";
  for (const Command& command : kCommands) {
    text += std::string("  kxbuild ") + command.synopsis + "\n";
    if (*command.before) text += Indented(command.before, 6, 12);
    // A throwaway CommandLine: the setters need targets, though only the rows' names, values and
    // help are read here.
    CommandLine scratch;
    for (const OptionRow& row : command.options(scratch)) text += OptionHelp(row);
    if (*command.after) text += Indented(command.after, 6, 6);
  }
  // The closing lines cover the forms every command shares: the two answers, "=" values and the
  // "--" end of options.
  text +=
      "  kxbuild --help | --version\n"
      "  An option's value follows it (--level 9) or an \"=\" (--level=9); \"--\" ends\n"
      "  the options: every argument after it is a name.\n";
  return text;
}

}  // namespace kx::tools
