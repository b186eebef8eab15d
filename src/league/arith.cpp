#include "league/arith.h"

#include <charconv>
#include <cmath>

namespace lr {

double INT(double x) { return std::trunc(x); }

double ROUND(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  double scale = 1.0;
  for (int i = 0; i < decimals; ++i) scale *= 10.0;
  // A double carries 15 significant decimal digits faithfully. Reading the
  // scaled value back at that precision turns 1799.4999999999998 into the
  // 1799.5 it stands for before the half is rounded away from zero.
  const double y = x * scale;
  // That reading moves y by at most half a unit of its 15th digit, which is
  // below |y| * 1e-14: when no half lies that close, it cannot change
  // which whole number y rounds to, and the text is not needed.
  const double a = std::fabs(y);
  if (a < 1e15) {
    const double off_half = std::fabs(a - std::floor(a) - 0.5);
    if (off_half > a * 1e-14) return std::round(y) / scale;
  }
  char text[40];
  const auto res = std::to_chars(text, text + sizeof text, y, std::chars_format::general, 15);
  double scaled = y;
  std::from_chars(text, res.ptr, scaled);
  return std::round(scaled) / scale;  // std::round goes half away from zero
}

}  // namespace lr
