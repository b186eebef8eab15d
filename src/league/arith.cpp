#include "league/arith.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", x * scale);
  double scaled = std::strtod(text, nullptr);
  return std::round(scaled) / scale;  // std::round goes half away from zero
}

}  // namespace lr
