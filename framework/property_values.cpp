/*
 * Reads typed values out of description values. Each reader raises Error through BadValue when the
 * kind or identifier does not fit.
 */
#include "framework/property_values.h"

#include "platform/file_io.h"

namespace kx {

void BadValue(const std::string& name, const TPropValue& v) {
  throw Error("Invalid value " + DescribeValue(v) + " for property " + name);
}

int IntValue(const TPropValue& v, const std::string& name) {
  if (v.kind != TPropValue::Integer) BadValue(name, v);
  return static_cast<int>(v.number);
}

bool BoolValue(const TPropValue& v, const std::string& name) {
  // Only the identifiers True and False, spelled exactly; a string "True" or the integer 1 is
  // refused.
  if (v.kind == TPropValue::Ident && v.text == "True") return true;
  if (v.kind == TPropValue::Ident && v.text == "False") return false;
  BadValue(name, v);
}

const std::string& StringValue(const TPropValue& v, const std::string& name) {
  if (v.kind != TPropValue::String) BadValue(name, v);
  return v.text;
}

const std::string& IdentValue(const TPropValue& v, const std::string& name) {
  if (v.kind != TPropValue::Ident) BadValue(name, v);
  return v.text;
}

TColor ColorValue(const TPropValue& v, const std::string& name) {
  // An integer is taken as the colour bits themselves; an identifier must be one IdentToColor
  // knows.
  if (v.kind == TPropValue::Integer) return static_cast<TColor>(v.number);
  TColor color;
  if (v.kind == TPropValue::Ident && IdentToColor(v.text, color)) return color;
  BadValue(name, v);
}

int EnumValue(const TPropValue& v, const std::string& name, std::initializer_list<TIdentValue> table) {
  const std::string& ident = IdentValue(v, name);
  // Exact, case-sensitive match; the first table entry with that identifier wins.
  for (const TIdentValue& entry : table)
    if (ident == entry.ident) return entry.value;
  BadValue(name, v);
}

unsigned SetValue(const TPropValue& v, const std::string& name, std::initializer_list<TIdentValue> table) {
  if (v.kind != TPropValue::Set) BadValue(name, v);
  unsigned bits = 0;
  for (const std::string& item : v.items) {
    // Each item is wrapped as an identifier so EnumValue checks it. An unknown item is reported
    // alone, not the whole set.
    TPropValue one;
    one.kind = TPropValue::Ident;
    one.text = item;
    bits |= static_cast<unsigned>(EnumValue(one, name, table));
  }
  return bits;
}

}  // namespace kx
