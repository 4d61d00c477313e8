/*
 * Turns a form description's text into a tree of TFormNode values by recursive descent. Document
 * reads one object and rejects anything after it. Object reads the header, then loops over
 * properties and nested objects until "end". Value picks a string, set, list, number or identifier
 * reader from the first character. All readers share one cursor and line counter, and every
 * failure throws Error naming the source and the current line. DescribeValue renders a parsed
 * value back into roughly its written form for messages.
 */
#include "framework/form_description.h"

#include <cctype>

#include "platform/file_io.h"

namespace kx {

namespace {

class Parser {
 public:
  Parser(const std::string& text, const std::string& source) : s_(text), source_(source) {}

  TFormNode Document() {
    TFormNode root = Object();
    SkipSpace();
    // Only whitespace may follow the root's "end", so a second top-level object is rejected here.
    if (pos_ < s_.size()) Fail("text after the last \"end\"");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw Error("Form description " + source_ + ", line " + std::to_string(line_) + ": " + what);
  }

  void SkipSpace() {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      // The newline is counted before the space test so line_ stays the line of pos_. Strings may
      // not span lines, so this is the only place line_ advances.
      if (c == '\n') ++line_;
      if (!std::isspace(static_cast<unsigned char>(c))) break;
      ++pos_;
    }
  }

  bool AtWordChar() const {
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    // The dot keeps dotted names such as Font.Name as one word. Digits are word characters too, so
    // a word may begin with one.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
  }

  std::string Word() {
    SkipSpace();
    const size_t start = pos_;
    while (AtWordChar()) ++pos_;
    if (start == pos_) Fail("a name was expected");
    return s_.substr(start, pos_ - start);
  }

  void Expect(char c) {
    SkipSpace();
    if (pos_ >= s_.size() || s_[pos_] != c) Fail(std::string("\"") + c + "\" was expected");
    ++pos_;
  }

  bool Peek(char c) {
    SkipSpace();
    return pos_ < s_.size() && s_[pos_] == c;
  }

  TFormNode Object() {
    if (Word() != "object") Fail("\"object\" was expected");
    TFormNode node;
    // Word has already skipped to the "object" keyword, so the node records the line that keyword
    // is on.
    node.line = line_;
    node.name = Word();
    Expect(':');
    node.className = Word();
    for (;;) {
      SkipSpace();
      // The next word is read to tell "end", a nested object or a property name apart. For
      // "object" the cursor and line are rewound so the nested Object call reads its own keyword.
      // A missing "end" surfaces as "a name was expected" at the end of the text.
      const size_t mark = pos_;
      const int markLine = line_;
      const std::string word = Word();
      if (word == "end") return node;
      if (word == "object") {
        pos_ = mark;
        line_ = markLine;
        node.children.push_back(Object());
        continue;
      }
      Expect('=');
      // Properties stay in file order, and a repeated name is kept twice.
      node.properties.emplace_back(word, Value());
    }
  }

  std::string StringValue() {
    std::string out;
    for (;;) {
      // Quoted runs and #codes join only when they touch. A space ends the string, which is what
      // separates the items of a list. Example: 'ab'#13#10'c' yields "ab", CR, LF, "c", and
      // 'Don''t' yields Don't.
      if (pos_ < s_.size() && s_[pos_] == '\'') {
        for (++pos_;; ++pos_) {
          if (pos_ >= s_.size() || s_[pos_] == '\n') Fail("unterminated string");
          if (s_[pos_] == '\'') {
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
              out += '\'';
              ++pos_;
              continue;
            }
            ++pos_;
            break;
          }
          out += s_[pos_];
        }
      } else if (pos_ < s_.size() && s_[pos_] == '#') {
        ++pos_;
        const size_t start = pos_;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        // At most three digits keep stoi in range; codes from 256 to 999 are caught just below.
        if (start == pos_ || pos_ - start > 3) Fail("a byte code was expected after \"#\"");
        const int code = std::stoi(s_.substr(start, pos_ - start));
        if (code > 255) Fail("byte code above 255");
        out += static_cast<char>(code);
      } else {
        return out;
      }
    }
  }

  TPropValue Value() {
    SkipSpace();
    if (pos_ >= s_.size()) Fail("a value was expected");
    TPropValue v;
    const char c = s_[pos_];
    if (c == '\'' || c == '#') {
      v.kind = TPropValue::String;
      v.text = StringValue();
    } else if (c == '[') {
      v.kind = TPropValue::Set;
      ++pos_;
      // Items are words separated by commas; "[]" gives an empty set, and a comma before "]" is
      // accepted.
      while (!Peek(']')) {
        v.items.push_back(Word());
        if (!Peek(']')) Expect(',');
      }
      ++pos_;
    } else if (c == '(') {
      v.kind = TPropValue::List;
      ++pos_;
      while (!Peek(')')) v.items.push_back(StringValue());
      ++pos_;
    } else if (c == '-' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
      v.kind = TPropValue::Integer;
      v.number = Number();
    } else {
      v.kind = TPropValue::Ident;
      v.text = Word();
    }
    return v;
  }

  // Example: "-$1F" sets negative and hex, reads digits "1F", converts 31 and returns -31. Fifteen
  // digits at most keeps even hex values within 60 bits. Decimal text is scanned with isxdigit and
  // then refused if a letter was taken, so "12AB" fails rather than stopping at 12.
  int64_t Number() {
    const bool negative = s_[pos_] == '-';
    if (negative) ++pos_;
    const bool hex = pos_ < s_.size() && s_[pos_] == '$';
    if (hex) ++pos_;
    const size_t start = pos_;
    while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    const std::string digits = s_.substr(start, pos_ - start);
    if (digits.empty() || digits.size() > 15 || (!hex && digits.find_first_not_of("0123456789") != std::string::npos))
      Fail("a number was expected");
    const int64_t n = std::stoll(digits, nullptr, hex ? 16 : 10);
    return negative ? -n : n;
  }

  // Both are references, so a Parser must not outlive the strings it was given;
  // ParseFormDescription uses it within one expression.
  const std::string& s_;
  const std::string& source_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

TFormNode ParseFormDescription(const std::string& text, const std::string& source) {
  return Parser(text, source).Document();
}

// Strings are wrapped in quotes as they stand, without doubling inner quotes. Sets and lists join
// their items with ", ", e.g. "[akLeft, akTop]"; list items are printed unquoted.
std::string DescribeValue(const TPropValue& v) {
  switch (v.kind) {
    case TPropValue::Integer: return std::to_string(v.number);
    case TPropValue::String: return "'" + v.text + "'";
    case TPropValue::Ident: return v.text;
    default: break;
  }
  std::string out = v.kind == TPropValue::Set ? "[" : "(";
  for (size_t i = 0; i < v.items.size(); ++i) out += (i ? ", " : "") + v.items[i];
  return out + (v.kind == TPropValue::Set ? "]" : ")");
}

}  // namespace kx
