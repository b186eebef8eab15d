/*
 * Exercises the rules that rewrite a member record: adding a member, editing one, and turning the
 * old season into the new one. Most tests fill a record, run one rule on it and compare the result
 * with what is wanted. Where whole records are compared, a field that the rule should have cleared
 * or left alone also fails the test.
 */
#include "league/member_rules.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

// Scratch 200, 80 percent, no minimum: an average of 150 gives 50 x 0.8 = 40.
const HandicapRules kRules{200, 0.8, 0};

TEST(MemberRules, NewMemberStartsWithoutGamesOrRecords) {
  struct Case {
    double start_avg, last_year_hcap, want_last_year_hcap;
  } cases[] = {
      {150.0, 0, 40},   // from the last year's average
      {150.0, 33, 33},  // as entered
      {0, 0, 0},
  };
  // The average, games count and high and low game start non-zero on purpose: want leaves them at
  // their defaults, so the rule has to clear them.
  for (const auto& c : cases) {
    MemberRecord m;
    m.BNO = 5;
    m.BAVG = 99;
    m.BNGAMES = 3;
    m.BHIGAME = 200;
    m.BLOGAME = 100;
    m.BSTARTAVG = c.start_avg;
    m.BLYRHCAP = c.last_year_hcap;
    start_new_member(m, kRules);
    MemberRecord want;
    want.BNO = 5;
    want.BSTARTAVG = c.start_avg;
    want.BLYRHCAP = c.want_last_year_hcap;
    EXPECT_EQ(m, want) << c.start_avg << "/" << c.last_year_hcap;
  }
}

TEST(MemberRules, LastYearHandicapAfterAChange) {
  struct Case {
    double start_avg, last_year_hcap, games, want;
  } cases[] = {
      {160.0, 0, 5, 32},
      {160.0, 0, 20, 32},
      {160.0, 0, 21, 0},    // 21 games: his own average stands now
      {160.0, 25, 5, 25},
      {0, 25, 5, 0},
      {0, 25, 30, 0},
  };
  for (const auto& c : cases) {
    MemberRecord m;
    m.BSTARTAVG = c.start_avg;
    m.BLYRHCAP = c.last_year_hcap;
    m.BNGAMES = c.games;
    // A last year's handicap is filled in from 160 (40 x 0.8 = 32) just while it is 0 and the
    // member has at most 20 games. Without a start average it goes back to 0.
    settle_last_year_handicap(m, kRules);
    EXPECT_EQ(m.BLYRHCAP, c.want) << c.start_avg << "/" << c.last_year_hcap << "/" << c.games;
  }
}

TEST(MemberRules, NewSeasonCarriesTheAverageOver) {
  MemberRecord m;
  m.BNO = 9;
  m.BSEX = "F";
  m.BAVG = 163.9649;
  m.BNGAMES = 84;
  m.BHCAP = 28;
  m.BSTARTAVG = 158.2;
  m.BLYRHCAP = 33;
  m.BHIGAME = 245;
  m.BHIGAMEH = 270;
  m.BHISERIES = 610;
  m.BHISERIESH = 690;
  m.BLOGAME = 101;
  m.BLOGAMEH = 130;
  m.BLOSERIES = 400;
  m.BLOSERIESH = 490;
  const Date today = *Date::from_ymd(2027, 9, 1);
  start_new_season(m, today);
  MemberRecord want;
  want.BNO = 9;
  want.BSEX = "F";
  // 163.9649 is carried over rounded to one decimal. The handicap 28 becomes last year's,
  // replacing the 33.
  want.BSTARTAVG = 164.0;
  want.BLYRHCAP = 28;
  want.BLUDATE = today;
  EXPECT_EQ(m, want);
}

TEST(MemberRules, AverageProposedForAStoredHandicap) {
  struct Case {
    double hcap;
    HandicapRules rules;
    double want;
  } cases[] = {
      {40, {200, 0.8, 0}, 150.0},
      {28, {200, 0.8, 0}, 165.0},
      {21, {200, 0.9, 0}, 176.7},  // 200 - 23.33
      {0, {200, 0.8, 0}, 200.0},
      {30, {200, 0.0, 0}, 200.0},  // no allowance: the scratch mark
  };
  // The handicap formula run backwards, to one decimal: 28 / 0.8 = 35, and 200 - 35 = 165.0.
  for (const auto& c : cases)
    EXPECT_EQ(average_for_handicap(c.hcap, c.rules), c.want) << c.hcap;
}

}  // namespace
}  // namespace lr
