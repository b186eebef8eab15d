/*
 * Checks the forms of the league rules that take no rules argument and read the settings store
 * instead. The fixture puts one set of values into the store, and the tests compare handicaps,
 * absent scores, postings and defaults with results worked out from those values. The store is
 * shared by the whole process, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "league/absent.h"
#include "league/basis.h"
#include "league/handicap.h"
#include "league/member_rules.h"
#include "league/post_games.h"
#include "league/settings.h"

namespace lr {
namespace {

// The values differ from one another, so a rule reading the wrong setting tends to give a
// different number.
struct LeagueSettings : ::testing::Test {
  void SetUp() override {
    reset_settings();
    SCMARK(200);
    SCPERCENT(0.7);
    HCAPMIN(5);
    ESTAVG(9);
    DEFAVGM(170);
    DEFAVGF(140);
    ABPERCENT(0.9);
    ABPINS(3);
  }
  void TearDown() override { reset_settings(); }
};

TEST_F(LeagueSettings, RulesReadTheStoreAsItStandsNow) {
  // 90 x 0.7 falls just below 63 in floating point and is cut to 62. For 199 the share is 0.7, cut
  // to 0 and raised to the minimum of 5.
  EXPECT_EQ(CALC_HCP(110), 62);
  EXPECT_EQ(CALC_HCP(199), 5);
  HCAPMIN(0);
  EXPECT_EQ(CALC_HCP(199), 0);

  MemberRecord m;
  m.BNO = 2;
  m.BSEX = "F";
  m.BNGAMES = 5;
  m.BAVG = 150;
  // With 5 games, fewer than the 9 of ESTAVG, and no start average, her own 150 is passed over for
  // the women's default of 140.
  Basis b = CALC_BASIS(m);
  EXPECT_EQ(b.average, 140);
  EXPECT_EQ(b.handicap, 42);  // 60 x 0.7
  EXPECT_EQ(CALC_ABSENT(150), 132);  // 150 - 15 - 3

  ASSERT_TRUE(POST_GAMES(m, *Date::from_ymd(2026, 9, 8), 'R', {150, 150, 150}, {'R', 'R', 'R'},
                         3, 0, 42, true));
  EXPECT_EQ(m.BAVG, 150);
  EXPECT_EQ(m.BHCAP, 35);  // 50 x 0.7
  // 150 + 42: the handicap passed in for the night, not the new 35.
  EXPECT_EQ(m.BHIGAMEH, 192);
}

TEST_F(LeagueSettings, BasisDefaultsComeFromTheStoreForEachSex) {
  MemberRecord man;
  man.BNO = 3;
  man.BSEX = "M";
  man.BNGAMES = 2;
  const Basis m = CALC_BASIS(man);
  EXPECT_EQ(m.average, 170);
  EXPECT_EQ(m.handicap, 21);  // 30 x 0.7
  // A start average goes before the default for his sex while he has too few games.
  man.BSTARTAVG = 181.5;
  EXPECT_EQ(CALC_BASIS(man).average, 181.5);
  EXPECT_EQ(CALC_BASIS(man).handicap, 13);  // 181.5 counts as 181: 19 x 0.7 = 13.3
}

TEST_F(LeagueSettings, EveryOtherRuleReadsTheStoreToo) {
  MemberRecord fresh;
  fresh.BNO = 4;
  fresh.BSEX = "M";
  // (445 - 135) / 2 = 155: 45 x 0.7 = 31.5
  EXPECT_EQ(first_night_handicap(fresh, 0, 445, 135, 2), 31);

  MemberRecord posted = fresh;
  ASSERT_TRUE(POST_GAMES(posted, *Date::from_ymd(2026, 9, 8), 'R', {150, 160, 170},
                         {'R', 'R', 'R'}, 3, 0, 31, false));
  EXPECT_EQ(posted.BAVG, 160);
  EXPECT_EQ(posted.BHCAP, 28);  // 40 x 0.7
  EXPECT_EQ(posted.BHIGAME, 0);  // no records without the flag

  MemberRecord added;
  added.BSTARTAVG = 150;
  // The overload without rules takes them from the store.
  start_new_member(added);
  EXPECT_EQ(added.BLYRHCAP, 35);  // 50 x 0.7

  MemberRecord changed;
  changed.BSTARTAVG = 160;
  changed.BNGAMES = 5;
  settle_last_year_handicap(changed);
  EXPECT_EQ(changed.BLYRHCAP, 28);

  EXPECT_EQ(average_for_handicap(28), 160.0);  // 200 - 28 / 0.7
}

TEST_F(LeagueSettings, SettingTheVacancyScoreUsesTheSameHandicap) {
  // Storing the vacancy score also stores its handicap, cut in the same way as CALC_HCP(110)
  // above.
  JDOEAVG(110);
  EXPECT_EQ(JDOEHCAP(), 62);
}

}  // namespace
}  // namespace lr
