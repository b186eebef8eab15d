/*
 * Checks how awards get into the AWARDS table. LOG_AWARD appends one record with its series
 * totals, while CHK_AWARDS judges a night's three games and logs an award for each thing they
 * earn, returning whether there was one. Both are expected to leave the caller's work area
 * selected, which the fixture makes BOWLER. Each test starts with empty tables and reset settings,
 * and reads the results back through logged().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "awards/award_record.h"
#include "league/award_rules.h"
#include "db/tables.h"
#include "league/settings.h"
#include "support/session.h"

namespace lr {
namespace {

class AwardsTable : public ::testing::Test {
 protected:
  AwardsTable() {
    reset_settings();
    s.tables().set_data_directory(dir.str());
    CRAWARDDB();
    CRMEMDB();
    s.tables().use("AWARDS");
    s.tables().use("BOWLER");  // selected, as when posting goes through the members
  }
  ~AwardsTable() override { reset_settings(); }

  // Gives the award texts in the order they were logged, so that a test can compare the whole list
  // at once and catch extra awards as well as lacking ones.
  std::vector<std::string> logged() {
    std::vector<std::string> texts;
    WorkArea& a = *s.tables().find("AWARDS");
    a.for_each([&](WorkArea& w) {
      // A character field comes back padded with blanks to its full width, which would never equal
      // the bare texts in the tests.
      std::string t = w.str("AAWARD");
      while (!t.empty() && t.back() == ' ') t.pop_back();
      texts.push_back(t);
    });
    return texts;
  }

  test::TempDir dir;
  test::Session s;
};

const Date kNight = *Date::from_ymd(2026, 10, 6);

TEST_F(AwardsTable, LogAwardAppendsTheRecordAndSelectsBack) {
  LOG_AWARD(kNight, 'Q', 23, 212, 178, 7, 163.9649, 28, 42, "7-10 Split Conversion");
  EXPECT_EQ(s.tables().current().alias(), "BOWLER");
  WorkArea& a = *s.tables().find("AWARDS");
  ASSERT_EQ(a.rec_count(), 1u);
  a.go_to(1);
  EXPECT_EQ(a.date("ADATE"), kNight);
  EXPECT_EQ(a.str("AGTYPE"), "Q");
  EXPECT_EQ(a.num("ABNO"), 23);
  EXPECT_EQ(a.num("ASCORE1"), 212);
  EXPECT_EQ(a.num("ASCORE2"), 178);
  EXPECT_EQ(a.num("ASCORE3"), 7);
  EXPECT_EQ(a.num("AAVG"), 163.9649);  // not rounded
  EXPECT_EQ(a.num("AHCAP"), 28);
  EXPECT_EQ(a.num("AGAMES"), 42);
  // 212 + 178 + 7, without handicap.
  EXPECT_EQ(a.num("ASERIES"), 397);
  EXPECT_EQ(a.num("ASERIESH"), 481);  // 397 + 3 x 28
  EXPECT_EQ(logged(), std::vector<std::string>{"7-10 Split Conversion"});
}

TEST_F(AwardsTable, LogAwardPutsBackAnEmptySelection) {
  s.tables().reselect(5);  // an area with no table, as a caller may have selected
  LOG_AWARD(kNight, 'R', 23, 300, 100, 100, 190, 10, 30, "300 Game Award");
  EXPECT_EQ(s.tables().selected(), 5);
  EXPECT_EQ(logged(), std::vector<std::string>{"300 Game Award"});
}

TEST_F(AwardsTable, CheckAwardsLogsEachAwardInOrderUnderTheLeaguesSettings) {
  // The senior awards depend on this switch; the fixture's destructor resets it for the next test.
  ISSENIOR(true);
  EXPECT_TRUE(CHK_AWARDS(kNight, 'R', 5, "M", {300, 300, 300}, {'R', 'R', 'R'}, 190.0, 8, 60));
  EXPECT_EQ(s.tables().current().alias(), "BOWLER");
  // The series of 900 is 330 over three times 190, and each game is 110 over the average, so the
  // series and game limits named here are all passed.
  EXPECT_EQ(logged(), (std::vector<std::string>{
                          "900 Series Award", "150 Pins over Average Series",
                          "125 Over Average Series Senior Award", "100 Pins over Average Game",
                          "75 Over Average Game Senior Award", "300 Game Award",
                          "Triplicate Award"}));
  WorkArea& a = *s.tables().find("AWARDS");
  a.for_each([](WorkArea& w) {
    // All seven records carry the same night: 900 without handicap and 900 + 3 x 8 = 924 with it.
    EXPECT_EQ(w.num("ASERIES"), 900);
    EXPECT_EQ(w.num("ASERIESH"), 924);
  });
}

TEST_F(AwardsTable, CheckAwardsJudgesTheNightItIsGiven) {
  // A woman at 150.0 with 200 200 200, the last an absentee score: her
  // series awards, but no Triplicate.
  EXPECT_TRUE(CHK_AWARDS(kNight, 'A', 9, "F", {200, 200, 200}, {'R', 'R', 'M'}, 150.0, 34, 33));
  // 600 is 150 over three times 150.0, which earns the series award for 125 pins; a single game is
  // just 50 over.
  EXPECT_EQ(logged(),
            (std::vector<std::string>{"600 Series Award", "125 Pins over Average Series"}));
  WorkArea& a = *s.tables().find("AWARDS");
  a.for_each([](WorkArea& w) {
    EXPECT_EQ(w.str("AGTYPE"), "A");
    EXPECT_EQ(w.num("ABNO"), 9);
    EXPECT_EQ(w.num("AAVG"), 150.0);
    EXPECT_EQ(w.num("AHCAP"), 34);
    EXPECT_EQ(w.num("AGAMES"), 33);
    // 600 + 3 x 34.
    EXPECT_EQ(w.num("ASERIESH"), 702);
  });
}

TEST_F(AwardsTable, NothingLoggedWithoutAnAward) {
  // The games add up to 540, exactly three times the average, and the best one is 10 pins over it.
  EXPECT_FALSE(CHK_AWARDS(kNight, 'R', 5, "M", {180, 170, 190}, {'R', 'R', 'R'}, 180.0, 8, 60));
  EXPECT_TRUE(logged().empty());
}

TEST_F(AwardsTable, FivePinLeagueLogsNothing) {
  // The same night as in the senior test above, where it earns seven awards, so the five-pin
  // switch alone makes the difference.
  ISFIVEPIN(true);
  ISSENIOR(true);
  EXPECT_FALSE(CHK_AWARDS(kNight, 'R', 5, "M", {300, 300, 300}, {'R', 'R', 'R'}, 190.0, 8, 60));
  EXPECT_TRUE(logged().empty());
  EXPECT_EQ(s.tables().current().alias(), "BOWLER");
}

}  // namespace
}  // namespace lr
