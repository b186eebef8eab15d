#include "platform/core/number_text.h"

#include <cmath>
#include <cstdio>

namespace lr {

std::string number_text(double v, int width, int decimals) {
  if (width <= 0) return {};
  const double scale = std::pow(10.0, decimals);
  // The tiny nudge keeps 2.675 from rounding down because its double lies
  // just below it.
  const double mag = std::round(std::fabs(v) * scale * (1 + 1e-12)) / scale;
  const double r = v < 0 && mag != 0 ? -mag : mag;
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, r);
  if (n < 0 || n > width) return std::string(static_cast<std::size_t>(width), '*');
  return buf;
}

std::string plain_number(double v) {
  char buf[64];
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();  // a whole number too large for %.0f above
    return s;
  }
  return buf;
}

}  // namespace lr
