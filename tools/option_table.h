// A command's options as a table: each row names an option, says how its
// value is written and what it is for, and sets what it sets. The parser
// takes "--name value" and "--name=value" for a long option, the next
// argument for a short one ("-o OUT.exe"), and "--" as the end of the
// options; everything else is an operand. Every mistake is a UsageError that
// says in one line what is wrong and how to write it.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kx::tools {

// A mistake on the command line: one line, what is wrong and how to write
// it; `hint` is the usage line of the command it concerns.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& what, std::string hint = "")
      : std::runtime_error(what), hint_(std::move(hint)) {}
  const std::string& hint() const { return hint_; }

 private:
  std::string hint_;
};

// Raised by a row's setter: why the value does not do; the parser puts the
// option as it was written in front.
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using SetValue = std::function<void(const std::string& value)>;

struct OptionRow {
  std::vector<std::string> names;  // "--level"; or "-o", "--output": the first is shown
  std::string value;               // how its value is written ("N", "FILE"); empty: a switch
  std::string help;                // for --help; "\n" starts a line of its own
  SetValue set;
  bool required = false;  // a command line without it is a mistake
};

using OptionTable = std::vector<OptionRow>;

// Sets every option of `args` (UTF-8) through its row, in order; returns
// the operands. Raises UsageError.
std::vector<std::string> ParseOptions(const std::vector<std::string>& args,
                                      const OptionTable& table);

// The option's first name, as the user writes it with its value:
// "-o OUT.exe", "--no-record".
std::string Spelled(const OptionRow& row);

// Setters for one-line rows.
SetValue StoreText(std::string& target);
// The value is UTF-8, as every argument (on Windows a narrow path would be
// read in the ANSI code page).
SetValue StorePath(std::filesystem::path& target);
SetValue StoreFlag(bool& target, bool value);
// A whole decimal number from `low` to `high`; `range` says so in words.
SetValue StoreWhole(int& target, int low, int high, const std::string& range);
SetValue StoreWhole(unsigned& target, int low, int high, const std::string& range);

}  // namespace kx::tools
