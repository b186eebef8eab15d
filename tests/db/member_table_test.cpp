/*
 * Takes a bowler from the BOWLER table into a MemberRecord, posts games or starts a new season on
 * that copy, and writes it back. The table is then closed and opened again, so the last checks
 * compare the stored fields, at the precision the table keeps, with the copy in memory.
 */
#include "db/member_table.h"

#include <gtest/gtest.h>

#include "db/tables.h"
#include "league/member_rules.h"
#include "league/post_games.h"
#include "support/session.h"

namespace lr {
namespace {

// A BOWLER table in a temporary directory.
class MemberTable : public ::testing::Test {
 protected:
  MemberTable() {
    s.tables().set_data_directory(dir.str());
    CRMEMDB();
  }
  // Member 1, as a new member starts.
  WorkArea& new_member() {
    WorkArea& bowler = s.tables().use("BOWLER");
    bowler.append_blank();
    fill_new_bowler(bowler, *Date::from_ymd(2026, 9, 1));
    return bowler;
  }
  // Member 1 again, after the table was closed.
  WorkArea& reopened() {
    // The area is taken afresh after the close; callers go on with the returned one, not the
    // reference from new_member.
    s.tables().close_all();
    WorkArea& again = s.tables().use("BOWLER");
    again.go_to(1);
    return again;
  }

  test::TempDir dir;
  test::Session s;
};

TEST_F(MemberTable, PostedMemberGoesBackToBowlerAndReadsTheSame) {
  WorkArea& bowler = new_member();
  bowler.set_str("BNAME", "Ann Smith");
  bowler.set_str("BSEX", "F");
  bowler.set_num("BSTARTAVG", 150.3);

  MemberRecord m = read_member(bowler);
  EXPECT_EQ(m.BNO, 1);
  EXPECT_EQ(m.BSEX, "F");
  EXPECT_EQ(m.BSTARTAVG, 150.3);
  EXPECT_EQ(m.BLOGAME, kNoLowGame);
  EXPECT_EQ(m.BLOSERIESH, kNoLowSeries);
  EXPECT_EQ(m.BHIGAME, 0);

  // 151 + 160 + 170 = 481 over 3 games: 160.3333 as the field keeps it.
  ASSERT_TRUE(post_games(m, *Date::from_ymd(2026, 9, 8), 'R', {151, 160, 170},
                         {'R', 'R', 'R'}, 3, 0, 38, true, HandicapRules{200, 0.8, 0}));
  write_member(bowler, m);

  WorkArea& again = reopened();
  // Holds only if the copy in memory was already rounded as the field is: 481 / 3 at full
  // precision would differ from the 160.3333 read back.
  EXPECT_EQ(read_member(again), m);
  EXPECT_EQ(again.num("BAVG"), 160.3333);
  EXPECT_EQ(again.str("BNAME").substr(0, 9), "Ann Smith");
}

TEST_F(MemberTable, NewSeasonValuesGoBackToBowler) {
  WorkArea& bowler = new_member();
  bowler.set_num("BAVG", 163.9649);
  bowler.set_num("BNGAMES", 84);
  bowler.set_num("BHCAP", 28);
  bowler.set_num("BSTARTAVG", 158.2);
  bowler.set_num("BLYRHCAP", 33);
  bowler.set_num("BHIGAME", 245);

  MemberRecord m = read_member(bowler);
  // The average 163.9649 moves to BSTARTAVG, which keeps one decimal, so 164.0 replaces 158.2. The
  // handicap 28 replaces the 33 in BLYRHCAP, and the running figures return to 0.
  start_new_season(m, *Date::from_ymd(2027, 9, 1));
  write_member(bowler, m);

  WorkArea& again = reopened();
  EXPECT_EQ(again.num("BSTARTAVG"), 164.0);
  EXPECT_EQ(again.num("BLYRHCAP"), 28);
  EXPECT_EQ(again.num("BAVG"), 0);
  EXPECT_EQ(again.num("BNGAMES"), 0);
  EXPECT_EQ(again.num("BHIGAME"), 0);
  EXPECT_EQ(again.date("BLUDATE"), *Date::from_ymd(2027, 9, 1));
  EXPECT_EQ(read_member(again), m);
}

}  // namespace
}  // namespace lr
