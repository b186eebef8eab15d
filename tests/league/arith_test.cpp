#include "league/arith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace lr {
namespace {

TEST(Arith, IntDropsTheFractionTowardZero) {
  struct Case { double x, want; } cases[] = {
      {3.6, 3}, {-3.6, -3}, {-0.4, 0}, {62.99999999999999, 62}, {0.7 * 90, 62},
      {180.0, 180}, {-8.0, -8}, {0.0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(INT(c.x), c.want) << c.x;
}

TEST(Arith, RoundGoesHalfAwayFromZeroOnTheDecimalAsWritten) {
  struct Case { double x; int dec; double want; } cases[] = {
      {179.95, 1, 180.0},   // held just below the half in binary
      {179.94, 1, 179.9},
      {163.96, 1, 164.0},
      {2.5, 0, 3.0},
      {-2.5, 0, -3.0},
      {0.125, 2, 0.13},
      {1.005, 2, 1.01},     // held as 1.00499999999999989
      {-1.005, 2, -1.01},
      {163.33333333, 4, 163.3333},
      {163.66666666, 4, 163.6667},
      {1469.9997, 1, 1470.0},
      {150.04999, 1, 150.0},
      {0.0, 1, 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(ROUND(c.x, c.dec), c.want) << c.x << " to " << c.dec;
}

// ROUND as the text round trip defines it: the scaled value printed at 15
// significant digits, read back, rounded half away from zero.
double round_by_text(double x, int decimals) {
  double scale = 1.0;
  for (int i = 0; i < decimals; ++i) scale *= 10.0;
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", x * scale);
  return std::round(std::strtod(text, nullptr)) / scale;
}

TEST(Arith, RoundAgreesWithTheTextRoundTripEverywhere) {
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1799.4999999999998, 1799.5, 2.675, 1.005,
                                1e14 + 0.5, 4.5e14 + 0.49, 999999999999999.5, 1e15, 1e17 + 3, 1e-300,
                                5e-324, 0.049999999999999996, 1234567.89012345};
  // Halves and their neighbours a few units of the last place away, where
  // the reading at 15 digits decides.
  for (double h : {0.5, 2.5, 179.95, 1469.9997, 163.35, 0.125, 12345.675, 99999.5, 3.0005}) {
    double v = h;
    for (int i = 0; i < 6; ++i) v = std::nextafter(v, 0.0);
    for (int i = 0; i < 12; ++i, v = std::nextafter(v, 1e300)) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  std::mt19937_64 rng(11);
  for (int i = 0; i < 20000; ++i) {
    const double mag = std::pow(10.0, static_cast<double>(rng() % 16) - 4);
    values.push_back((static_cast<double>(rng() % 2000001) / 1000000.0 - 1.0) * mag);
    // Values that are a decimal of 1 to 4 places, as the tables hold them.
    values.push_back(static_cast<double>(static_cast<int64_t>(rng() % 20000000) - 10000000) / 1e4);
  }
  for (double x : values)
    for (int d = 0; d <= 6; ++d) {
      const double want = round_by_text(x, d);
      const double got = ROUND(x, d);
      EXPECT_TRUE(got == want && std::signbit(got) == std::signbit(want))
          << x << " to " << d << ": " << got << " not " << want;
    }
}

}  // namespace
}  // namespace lr
