#pragma once
// Field layouts and field values of dBASE III tables.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/date.h"

namespace lr {

enum class FieldType : char {
  Character = 'C',
  Numeric = 'N',
  Date = 'D',
  Logical = 'L',
  Memo = 'M',
};

struct FieldDef {
  std::string name;  // upper case, at most 10 characters
  FieldType type;
  int width;
  int decimals = 0;
};

// One field's value: C and M text (CP437 bytes), N number, D date, L logical.
using Value = std::variant<std::string, double, Date, bool>;

// A field named or numbered (1-based), so every accessor takes either.
class FieldRef {
 public:
  FieldRef(int position) : pos_(position) {}  // NOLINT: implicit on purpose
  FieldRef(std::string_view name) : name_(name) {}
  FieldRef(const char* name) : name_(name) {}
  FieldRef(const std::string& name) : name_(name) {}
  bool by_name() const { return pos_ == 0; }
  int position() const { return pos_; }
  std::string_view name() const { return name_; }

 private:
  int pos_ = 0;
  std::string_view name_;
};

// The blank value of a field of this type: "", 0, the blank date, false.
Value blank_value(FieldType t);

}  // namespace lr
