#include "platform/ui/value.h"

#include <cmath>
#include <stdexcept>

namespace lr {

namespace {
template <class T>
Binding bind_plain(T& v) {
  return {[&v] { return Value(v); }, [&v](const Value& x) { v = std::get<T>(x); }};
}
}  // namespace

Binding bind(std::string& v) { return bind_plain(v); }
Binding bind(double& v) { return bind_plain(v); }
Binding bind(bool& v) { return bind_plain(v); }
Binding bind(Date& v) { return bind_plain(v); }
Binding bind(int& v) {
  return {[&v] { return Value(static_cast<double>(v)); },
          [&v](const Value& x) { v = static_cast<int>(std::round(std::get<double>(x))); }};
}

const std::string& as_text(const Value& v) { return std::get<std::string>(v); }
double as_number(const Value& v) { return std::get<double>(v); }
bool as_logical(const Value& v) { return std::get<bool>(v); }
Date as_date(const Value& v) { return std::get<Date>(v); }

}  // namespace lr
