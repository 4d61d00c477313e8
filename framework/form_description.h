// Form descriptions: the text the forms are built from, compiled into the
// executable as resources. The format:
//
//   object fmMain: TfmMain          a component: its name and class
//     Left = 708                    integer (decimal, or $hex)
//     Caption = 'Don''t'#133        string: quoted runs and #byte codes, joined
//     Color = clBtnFace             identifier
//     Anchors = [akLeft, akTop]     set
//     Items.Strings = ('a' 'b')     list of strings
//     OnCreate = FormCreate         event: a handler of the form, by name
//     object pnlLeft: TPanel ... end
//   end
//
// Dotted names address properties of nested objects (Font.Name).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kx {

struct TPropValue {
  enum Kind { Integer, String, Ident, Set, List };
  Kind kind = Integer;
  int64_t number = 0;
  std::string text;                // String and Ident
  std::vector<std::string> items;  // Set and List
};

struct TFormNode {
  std::string name;
  std::string className;
  int line = 0;
  std::vector<std::pair<std::string, TPropValue>> properties;
  std::vector<TFormNode> children;
};

// Parses one description; raises Error naming `source` and the line.
TFormNode ParseFormDescription(const std::string& text, const std::string& source);

// Readable form of a value for error messages.
std::string DescribeValue(const TPropValue& value);

}  // namespace kx
