#include "league/absent.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(Absent, ScoreForAMissedGame) {
  struct Case {
    double basis, share, pins, want;
  } cases[] = {
      {150.7, 0.9, 0, 135},   // 150 - INT(15.07)
      {150.0, 0.9, 0, 135},   // 150 x (1 - 0.9) is 14.999999999999996 in binary
      {150.0, 1.0, 10, 140},
      {163.96, 1.0, 0, 163},  // the whole part of the basis
      {170.5, 0.8, 0, 136},   // 170 - INT(34.1)
      {150.0, 0.9, 5, 130},
      {0.0, 0.9, 0, 0},
      {5.0, 1.0, 10, 0},      // never negative
      // never above the highest game: a share over the whole average, pins
      // added, an average no game reaches (rules another program wrote)
      {150.0, 9.9999, 0, 300},
      {250.0, 1.0, -99, 300},
      {999.0, 1.0, 0, 300},
      {299.9, 1.0, 0, 299},
  };
  for (const auto& c : cases) {
    ScoringRules r;
    r.absent_share = c.share;
    r.absent_pins = c.pins;
    EXPECT_EQ(absent_score(c.basis, r), c.want)
        << c.basis << " at " << c.share << " less " << c.pins;
  }
}

}  // namespace
}  // namespace lr
