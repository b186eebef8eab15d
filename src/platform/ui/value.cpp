/*
 * Makes bindings whose two functions hold a reference to the caller's variable, and unpacks a
 * Value by the type expected. std::get throws std::bad_variant_access when the Value holds another
 * alternative.
 */
#include "platform/ui/value.h"

#include <climits>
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
// Numbers travel as double, so an int is widened on get and rounded on set: 2.5 is stored as 3,
// -2.5 as -3.
Binding bind(int& v) {
  return {[&v] { return Value(static_cast<double>(v)); },
          [&v](const Value& x) {
            const double r = std::round(std::get<double>(x));
            // A typed number always fits an int; clamp rather than overflow.
            v = r >= INT_MAX ? INT_MAX : r <= INT_MIN ? INT_MIN : static_cast<int>(r);
          }};
}

const std::string& as_text(const Value& v) { return std::get<std::string>(v); }
double as_number(const Value& v) { return std::get<double>(v); }
bool as_logical(const Value& v) { return std::get<bool>(v); }
Date as_date(const Value& v) { return std::get<Date>(v); }

}  // namespace lr
