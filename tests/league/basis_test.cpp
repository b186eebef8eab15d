/*
 * Checks two figures: the average and handicap a member brings into a night, and the handicap
 * earned on a member's own first night. Both tests run a table of cases in which member() supplies
 * the record and the row supplies the rest. The first sends records through basis_for under the
 * rules from league(), with the games threshold replaced by the row's own. The second gives
 * first_night_handicap the night's pins directly. Results are compared as exact doubles, so
 * rounding is part of what is checked.
 */
#include "league/basis.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

// Scratch 200, 80 percent, no minimum; 9 games before the season average
// counts; 170 for men and 140 for women without one.
ScoringRules league() {
  ScoringRules r;
  r.handicap = {200, 0.8, 0};
  r.established_games = 9;
  r.default_avg_men = 170;
  r.default_avg_women = 140;
  return r;
}

// The number is fixed at 4 because 0 stands for the vacancy bowler, which the first-night test
// sets up by hand.
MemberRecord member(double games, const char* sex, double start_avg, double avg, double hcap) {
  MemberRecord m;
  m.BNO = 4;
  m.BNGAMES = games;
  m.BSEX = sex;
  m.BSTARTAVG = start_avg;
  m.BAVG = avg;
  m.BHCAP = hcap;
  return m;
}

// Where the handicap is worked out, the average is cut to whole pins first: 179.9 counts as 179,
// and 21 x 0.8 = 16.8 gives 16.
TEST(Basis, BeforeANight) {
  struct Case {
    const char* what;
    MemberRecord m;
    double established;
    Basis want;
  } cases[] = {
      {"5 games: last year's average", member(5, "M", 160.0, 181.2345, 7), 9, {160.0, 32}},
      {"5 games, last year's 179.9 counts as 179", member(5, "F", 179.9, 0, 0), 9, {179.9, 16}},
      {"5 games, no last year's: men's default", member(5, "M", 0, 181.2345, 7), 9, {170, 24}},
      {"5 games, no last year's: women's default", member(5, "F", 0, 181.2345, 7), 9, {140, 48}},
      {"an unknown sex takes the women's default", member(5, " ", 0, 0, 0), 9, {140, 48}},
      {"9 games: own average and stored handicap", member(9, "M", 160.0, 181.2345, 7), 9,
       {181.2, 7}},
      {"own average rounds half up to one decimal", member(12, "F", 0, 163.9649, 28), 9,
       {164.0, 28}},
      {"own average rounds down below the half", member(12, "F", 0, 163.9449, 28), 9,
       {163.9, 28}},
      {"no established games: a new member has 0 and 0", member(0, "M", 170.0, 0, 0), 0,
       {0, 0}},
      {"a handicap stored under rules since corrected is cut to what a night holds",
       member(12, "M", 0, 100, 9989), 9, {100, 366}},
  };
  for (const auto& c : cases) {
    ScoringRules r = league();
    // With a threshold of 0, even a member with 0 games counts as established, so his own 0 and 0
    // win over last year's 170.
    r.established_games = c.established;
    Basis b = basis_for(c.m, r);
    EXPECT_EQ(b.average, c.want.average) << c.what;
    EXPECT_EQ(b.handicap, c.want.handicap) << c.what;
  }
}

TEST(Basis, FirstNightHandicapFromTheNightsOwnAverage) {
  const HandicapRules hr{200, 0.8, 0};
  MemberRecord fresh = member(0, "M", 0, 0, 0);
  MemberRecord regular = member(3, "M", 0, 150, 40);
  MemberRecord vacancy = member(0, "M", 0, 0, 0);
  // Apart from this number the record equals fresh, so the number alone turns 32 into 0.
  vacancy.BNO = 0;
  struct Case {
    const char* what;
    MemberRecord m;
    double night_hcp, series, absent_pins;
    int counted;
    double want;
  } cases[] = {
      {"three games 150 160 170: average 160", fresh, 0, 480, 0, 3, 32},
      {"average 160.33 counts as 160", fresh, 0, 481, 0, 3, 32},
      {"average 179.67 counts as 179", fresh, 0, 539, 0, 3, 16},
      {"an absent game is left out: (445 - 135) / 2", fresh, 0, 445, 135, 2, 36},
      {"all three absent: stays 0", fresh, 0, 405, 405, 0, 0},
      {"a handicap from last year's average stands", fresh, 25, 480, 0, 3, 25},
      {"a member with games keeps his", regular, 0, 480, 0, 3, 0},
      {"never for the vacancy bowler", vacancy, 0, 480, 0, 3, 0},
  };
  // The average is taken over counted games only: (445 - 135) / 2 = 155, and 45 x 0.8 = 36. With
  // no game counted there is nothing to divide by, and the handicap stays 0.
  for (const auto& c : cases)
    EXPECT_EQ(first_night_handicap(c.m, c.night_hcp, c.series, c.absent_pins, c.counted, hr),
              c.want)
        << c.what;
}

}  // namespace
}  // namespace lr
