#include "league/arith.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lr
