/*
 * Parses a command line against an option table and feeds each value to its row's setter.
 * Parser::Run walks the arguments once and sorts each one as "--", a long option, a short option
 * or an operand. Options pass through Take and Set, which call the row's setter and record the row
 * by its address. After the walk, any required row not seen raises an error. Every mistake becomes
 * a UsageError, with a hint from Suggestion for names that are no option. The Store* setters
 * capture their target by reference, so each target must outlive the table's use.
 */
#include "tools/option_table.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "tools/tool_support.h"

namespace kx::tools {

namespace {

// "--" alone has size 2 and is not long; Run treats it as the end of the options before asking
// this.
bool IsLong(const std::string& arg) { return arg.size() > 2 && arg.compare(0, 2, "--") == 0; }
// "-" alone is an operand (a file of that name); "-5" too: no option is a number.
bool IsShort(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' && arg[1] != '-' &&
         !(arg[1] >= '0' && arg[1] <= '9');
}

// Rows are searched in table order, so the first row that lists a name wins. The returned pointer
// into the table is the key Parser uses in seen_ and given_.
const OptionRow* Find(const OptionTable& table, const std::string& name) {
  for (const OptionRow& row : table)
    if (std::find(row.names.begin(), row.names.end(), name) != row.names.end()) return &row;
  return nullptr;
}

const std::string* LongName(const OptionRow& row) {
  for (const std::string& name : row.names)
    if (IsLong(name)) return &name;
  return nullptr;
}

// Levenshtein distance kept in one row: `diagonal` holds the previous row's value at j-1 before it
// is overwritten. For example, "--levl" against "--level" gives 1, one inserted 'e'.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1] ? 1 : 0)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The name the user probably meant, for a name that is no option.
std::string Suggestion(const OptionTable& table, const std::string& name) {
  // A match that differs only in case is reported before spelling guesses, so "--Output" is told
  // that "--output" is the lower-case spelling.
  for (const OptionRow& row : table)
    for (const std::string& known : row.names)
      if (Lower(known) == Lower(name)) return "; options are written in lower case: " + known;
  // Names of three characters or fewer, such as "-o", are skipped, since nearly any short string
  // lies within two edits of them.
  for (const OptionRow& row : table)
    for (const std::string& known : row.names)
      if (known.size() > 3 && EditDistance(known, name) <= 2) return "; did you mean " + known + "?";
  return " (a file name that begins with \"-\" goes after \"--\")";
}

[[noreturn]] void NoSuchOption(const OptionTable& table, const std::string& arg,
                               const std::string& name) {
  throw UsageError(arg + ": no such option" + Suggestion(table, name));
}

// Whether `arg` is an option of the table as written, value or not.
bool NamesOption(const OptionTable& table, const std::string& arg) {
  // Without '=', find gives npos and substr keeps the whole argument. Take uses this so that "-o
  // --level" reports a missing value instead of taking "--level" as the file.
  return Find(table, arg.substr(0, arg.find('='))) != nullptr;
}

class Parser {
 public:
  explicit Parser(const OptionTable& table) : table_(table) {}

  std::vector<std::string> Run(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& arg = args[i];
      if (arg == "--") {
        // Everything after "--" is an operand, even an argument that begins with "-".
        operands_.insert(operands_.end(), args.begin() + static_cast<long>(i) + 1, args.end());
        break;
      }
      if (IsLong(arg))
        Long(args, i);
      else if (IsShort(arg))
        Short(args, i);
      else
        operands_.push_back(arg);
    }
    // Required rows are checked only after every argument, so their position on the line does not
    // matter. The message quotes the first line of the row's help.
    for (const OptionRow& row : table_)
      if (row.required && !seen_.count(&row))
        throw UsageError("missing " + Spelled(row) + ": " + row.help.substr(0, row.help.find('\n')));
    return operands_;
  }

 private:
  void Long(const std::vector<std::string>& args, size_t& i) {
    const std::string& arg = args[i];
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const OptionRow* row = Find(table_, name);
    if (!row) NoSuchOption(table_, arg, name);
    // Without '=', the value, if the row takes one, is the next argument.
    if (eq == std::string::npos) return Take(*row, args, i, name);
    // "--switch=x" is refused: a row with an empty value spelling takes no value.
    if (row->value.empty()) throw UsageError(arg + ": " + name + " takes no value");
    Set(*row, arg, arg.substr(eq + 1));
  }

  void Short(const std::vector<std::string>& args, size_t& i) {
    const std::string& arg = args[i];
    const OptionRow* row = Find(table_, arg);
    if (row) return Take(*row, args, i, arg);
    // "-o=x.exe" or "-ox.exe": a short option keeps its value apart.
    const OptionRow* known = Find(table_, arg.substr(0, 2));
    if (!known || known->value.empty()) NoSuchOption(table_, arg, arg.substr(0, arg.find('=')));
    // "-ox.exe" gives "x.exe", and so does "-o=x.exe". The error then shows "-o x.exe", plus ", or
    // --output=x.exe" when the row has a long name.
    const std::string value = arg.substr(arg[2] == '=' ? 3 : 2);
    const std::string* alias = LongName(*known);
    throw UsageError(arg + ": " + arg.substr(0, 2) + " takes its value as the next argument: " +
                     arg.substr(0, 2) + " " + value + (alias ? ", or " + *alias + "=" + value : ""));
  }

  // The option `name` at args[i], with its value in the next argument.
  void Take(const OptionRow& row, const std::vector<std::string>& args, size_t& i,
            const std::string& name) {
    if (row.value.empty()) return Set(row, name, "");
    // The value is missing at the end of the line, or when the next argument is itself an option
    // of the table.
    if (i + 1 >= args.size() || NamesOption(table_, args[i + 1]))
      throw UsageError(name + ": the value is missing: " + name + " " + row.value);
    ++i;
    // `written` keeps "name value" as typed, so a setter's complaint names both.
    Set(row, name + " " + args[i], args[i]);
  }

  void Set(const OptionRow& row, const std::string& written, const std::string& value) {
    const bool hasValue = !row.value.empty();
    // An explicitly empty value, as in "--output=", is refused for a valued option.
    if (hasValue && value.empty())
      throw UsageError(written + ": the value is empty: " + Spelled(row));
    const auto earlier = given_.find(&row);
    // A valued option given twice is refused, quoting the first value from given_. A switch may
    // repeat.
    if (hasValue && earlier != given_.end())
      throw UsageError(row.names.front() + " given twice (" + earlier->second + ", then " + value +
                       "): give it once");
    // A setter's ValueError is reworded as a UsageError with the option as written in front.
    try {
      row.set(value);
    } catch (const ValueError& e) {
      throw UsageError(written + ": " + e.what());
    }
    seen_.insert(&row);
    given_.emplace(&row, value);
  }

  const OptionTable& table_;
  std::vector<std::string> operands_;
  // Rows that have been set, for the required check.
  std::set<const OptionRow*> seen_;
  // The first value each row was given, for the "given twice" message.
  std::map<const OptionRow*, std::string> given_;
};

// A whole decimal number, or nothing: no sign, no blanks, no other digits.
std::optional<int> Whole(const std::string& text) {
  // Six digits at most keeps std::stoi within int range: "999999" is the largest accepted. "007"
  // reads as 7.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(text);
}

}  // namespace

std::vector<std::string> ParseOptions(const std::vector<std::string>& args,
                                      const OptionTable& table) {
  return Parser(table).Run(args);
}

std::string Spelled(const OptionRow& row) {
  return row.names.front() + (row.value.empty() ? "" : " " + row.value);
}

SetValue StoreText(std::string& target) {
  // The closure holds a reference: `target` must outlive the returned SetValue.
  return [&target](const std::string& value) { target = value; };
}

SetValue StorePath(std::filesystem::path& target) {
  // The value is read as UTF-8, not in the ANSI code page.
  return [&target](const std::string& value) { target = std::filesystem::u8path(value); };
}

SetValue StoreFlag(bool& target, bool value) {
  return [&target, value](const std::string&) { target = value; };
}

SetValue StoreWhole(int& target, int low, int high, const std::string& range) {
  return [&target, low, high, range](const std::string& value) {
    const std::optional<int> n = Whole(value);
    if (!n || *n < low || *n > high) throw ValueError(range);
    target = *n;
  };
}

SetValue StoreWhole(unsigned& target, int low, int high, const std::string& range) {
  return [&target, low, high, range](const std::string& value) {
    int n = 0;
    // The range check and the parsing are done by the int version; the result is then converted.
    StoreWhole(n, low, high, range)(value);
    target = static_cast<unsigned>(n);
  };
}

}  // namespace kx::tools
