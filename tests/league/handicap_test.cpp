#include "league/handicap.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(Handicap, FromAnAverage) {
  struct Case { double average; HandicapRules rules; double want; } cases[] = {
      // scratch 200, 80 percent, no minimum
      {150.0, {200, 0.8, 0}, 40},
      {163.96, {200, 0.8, 0}, 28},   // counts as 164: 36 x 0.8 = 28.8
      {200.0, {200, 0.8, 0}, 0},
      {210.0, {200, 0.8, 0}, 0},     // -8 raised to the minimum
      // the average counts to one decimal, then to the pin below
      {179.94, {200, 1.0, 0}, 21},
      {179.95, {200, 1.0, 0}, 20},
      {179.9999, {200, 1.0, 0}, 20},
      {179.9499, {200, 1.0, 0}, 21},
      // 0.7 x 90 is just below 63 and no tolerance is added
      {110.0, {200, 0.7, 0}, 62},
      {110.04, {200, 0.7, 0}, 62},
      // the minimum is a floor, also at and above the scratch mark
      {190.0, {200, 0.8, 10}, 10},
      {200.0, {200, 0.8, 5}, 5},
      {230.0, {200, 0.8, 5}, 5},
      {150.0, {200, 0.8, 10}, 40},
      // an allowance of 0 gives everyone the minimum
      {120.0, {200, 0.0, 0}, 0},
      {120.0, {200, 0.0, 3}, 3},
      // a negative share drops its fraction toward zero: -4 x 0.9 = -3.6 gives -3
      {204.5, {200, 0.9, -10}, -3},
      // a member with no average yet
      {0.0, {200, 0.8, 0}, 160},
      // rules no league bowls by, as another program may write them: cut to
      // what a night's tables hold (ten-pin, then five-pin)
      {150.0, {999, 9.9999, 0}, 366},
      {150.0, {200, 0.8, 9999}, 366},
      {150.0, {200, 0.8, 300, 216, -66}, 216},
      {250.0, {-99, 9.9999, -999}, -66},
      {150.0, {200, -9.9999, -999}, -66},
  };
  for (const auto& c : cases)
    EXPECT_EQ(handicap_for(c.average, c.rules), c.want)
        << c.average << " at " << c.rules.scratch_mark << "/" << c.rules.allowance << "/"
        << c.rules.minimum;
}

}  // namespace
}  // namespace lr
