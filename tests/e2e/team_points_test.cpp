// Team points in the real program: a posted night of three teams listed,
// ranked into a quarter, and one team's bonus typed in by hand; the tables
// on disk afterwards.

#include <gtest/gtest.h>

#include "db/tables.h"
#include "e2e/run_support.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {
namespace {

// A league as the program leaves it after a night of three teams has been
// posted: rules, teams, one member, the night's score and team records.
// The index files are left for the start-up check to build.
void write_league(const TempDir& dir) {
  Session s;
  s.tables().set_data_directory(dir.str());
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRRULEDB();
  CRAWARDDB();
  WorkAreas& a = s.tables();
  WorkArea& rules = a.use("RULES");
  rules.append_blank();
  fill_new_rules(rules);
  WorkArea& bowler = a.use("BOWLER");
  bowler.append_blank();
  fill_new_bowler(bowler, s.clock().today());
  bowler.set_str("BNAME", "Ann Archer");
  bowler.set_str("BTYPE", "R");
  bowler.set_num("BTEAMNO", 1);
  WorkArea& teams = a.use("TEAM");
  WorkArea& ts = a.use("TSCORES");
  const Date night = *Date::from_ymd(2026, 12, 17);
  // One row per team, one column per game. Each team wins one game, but the other places differ,
  // so the points come to three different totals: 3, 4 and 2.
  const double games[3][3] = {{800, 700, 600}, {700, 800, 650}, {600, 650, 800}};
  // Teams are appended in order of number, so record n is team n; TSTNO here and go_to(n) in the
  // test's last checks rely on it.
  for (int t = 1; t <= 3; ++t) {
    teams.append_blank();
    fill_new_team(teams, s.clock().today());
    teams.set_str("TNAME", "Team " + std::to_string(t));
    ts.append_blank();
    ts.set_date("TSDATE", night);
    ts.set_str("TSGTYPE", "R");
    ts.set_num("TSTNO", t);
    for (int g = 0; g < 3; ++g) ts.set_num("TSCORE" + std::to_string(g + 1), games[t - 1][g]);
  }
  WorkArea& scores = a.use("SCORES");
  // One series is enough for the list of scores. It belongs to member 1, Ann, and is set apart
  // from the team totals above, which are not summed from it.
  scores.append_blank();
  scores.set_date("SDATE", night);
  scores.set_str("SGTYPE", "R");
  scores.set_num("SBNO", 1);
  scores.set_num("STNO", 1);
  for (const char* f : {"SSCORE1", "SSCORE2", "SSCORE3"}) scores.set_num(f, 150);
  for (const char* f : {"SSTYPE1", "SSTYPE2", "SSTYPE3"}) scores.set_str(f, "R");
  scores.set_num("SPOSITION", 1);
  a.close_all();
}

TEST(EndToEnd, ANightListedRankedAndABonusTypedIn) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  write_league(dir);
  Tmux t(run_and_report(dir, "/NL"));
  // RULES already has a record, so no rules pages come up; no help table was written, so the help
  // warning does.
  ASSERT_NO_FATAL_FAILURE(past_help_warning(t));
  t.send_keys({"s"});
  ASSERT_TRUE(t.wait_for_text("Individual Scores")) << t.text();

  t.send_keys({"l"});
  ASSERT_TRUE(t.wait_for_text("Team Number:")) << t.text();
  // The first eight characters fill the date field and the cursor moves on, so the last 1 is the
  // team number.
  t.send_text("26.12.171");
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Press Y to list another series or press Esc to exit")) << t.text();
  EXPECT_EQ(t.rows().at(7).substr(9, 16), "   1  Ann Archer") << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Individual Scores")) << t.text();

  t.send_keys({"r"});
  ASSERT_TRUE(t.wait_for_text("Enter the date the games were played and press enter or PgDn")) << t.text();
  // Enter takes the date already offered; the completion message waited for below shows that it is
  // the seeded night.
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("To which quarter do you want these scores applied ?")) << t.text();
  t.send_text("2");
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Team point scoring for 26.12.17 completed")) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Individual Scores")) << t.text();

  t.send_keys({"m"});
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn or ESC to exit")) << t.text();
  t.send_keys({"Enter"});
  t.send_text("2");
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Then press Enter to change points awarded or Esc to Exit")) << t.text();
  // Down goes to team 2's row and the five Rights to its bonus column, where Enter opens the field
  // for typing.
  t.send_keys({"Down", "Right", "Right", "Right", "Right", "Right", "Enter"});
  t.send_text("1.5");
  t.send_keys({"Enter"});
  // Team 2's point for the last game, its bonus and the new total: 1 + 2 + 1 from the games plus
  // 1.5 is 5.50.
  ASSERT_TRUE(t.wait_for_text("  1.00 \xE2\x94\x82  1.50 \xE2\x94\x82   5.50")) << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("In which quarter or round were these games played:")) << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Individual Scores")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));

  // Game 1: 800, 700, 600; game 2: 700, 800, 650; game 3: 600, 650, 800.
  WorkAreas areas;
  areas.set_data_directory(dir.str());
  WorkArea& teams = areas.use("TEAM");
  // Each game gives 2 points for the highest score, 1 for the second and 0 for the third.
  const double want[] = {2 + 1 + 0, 1 + 2 + 1 + 1.5, 0 + 0 + 2};
  for (uint32_t n = 1; n <= 3; ++n) {
    teams.go_to(n);
    // The quarter and the year agree because these are the league's only points. Halves are exact
    // in binary, so the doubles can be compared with EXPECT_EQ.
    EXPECT_EQ(teams.num("TPTSQ2"), want[n - 1]) << n;
    EXPECT_EQ(teams.num("TPTSYTD"), want[n - 1]) << n;
  }
  areas.close_all();
}

}  // namespace
}  // namespace lr::test
