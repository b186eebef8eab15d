#pragma once
// The value a form field edits, and the binding that reads and writes it.
// A binding is a get/set pair, so a variable, a table field or a computed
// place all plug into a form the same way.

#include <functional>
#include <string>
#include <variant>

#include "platform/core/date.h"
#include "platform/table/field.h"  // Value: the same variant the tables hold

namespace lr {

// In the order of Value's alternatives.
enum class ValueType { Text = 0, Number, Date, Logical };

inline ValueType type_of(const Value& v) { return static_cast<ValueType>(v.index()); }

struct Binding {
  std::function<Value()> get;
  std::function<void(const Value&)> set;
};

// Bindings to variables; the variable must outlive the form.
// A text variable's length is the field's width when the picture gives none,
// so a 30-character field is bound to a 30-character text.
Binding bind(std::string& v);
Binding bind(double& v);
Binding bind(int& v);  // written rounded half away from zero
Binding bind(bool& v);
Binding bind(Date& v);

// Conversions for code that knows the type it expects.
const std::string& as_text(const Value& v);
double as_number(const Value& v);
bool as_logical(const Value& v);
Date as_date(const Value& v);

}  // namespace lr
