// Values of the form descriptions, checked: each reader raises Error naming
// the property when the value is not of the kind it expects.
#pragma once

#include <initializer_list>
#include <string>

#include "framework/form_description.h"
#include "framework/graphics.h"

namespace kx {

// An identifier of the descriptions and the value it stands for.
struct TIdentValue {
  const char* ident;
  int value;
};

[[noreturn]] void BadValue(const std::string& name, const TPropValue& v);
int IntValue(const TPropValue& v, const std::string& name);
bool BoolValue(const TPropValue& v, const std::string& name);
const std::string& StringValue(const TPropValue& v, const std::string& name);
const std::string& IdentValue(const TPropValue& v, const std::string& name);
TColor ColorValue(const TPropValue& v, const std::string& name);
// One identifier of `table`: its value.
int EnumValue(const TPropValue& v, const std::string& name, std::initializer_list<TIdentValue> table);
// A set of identifiers of `table`: their values or-ed together.
unsigned SetValue(const TPropValue& v, const std::string& name, std::initializer_list<TIdentValue> table);

template <class E>
E EnumAs(const TPropValue& v, const std::string& name, std::initializer_list<TIdentValue> table) {
  return static_cast<E>(EnumValue(v, name, table));
}

}  // namespace kx
