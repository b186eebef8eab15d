// A whole league night in the real program: two teams entered through
// Scoring Functions, one with a spare and vacancies, one with an absent
// game, and the tables on disk afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/tables.h"
#include "e2e/run_support.h"
#include "e2e/two_team_league.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {
namespace {

// A league that has been set up: the starting rules (five players, three
// for a legal line-up, vacancy score 120), two teams, their members and a
// spare, and the help tables.
void set_up_league(const TempDir& dir) {
  // Order matters: a member's number is the place in this list, so Sid is called up by typing 8.
  // Team 1 has three members and team 2 four, which leaves two and one of the five places vacant.
  // Sid, a spare, has team and position 0. The handicaps fit 90 percent of 200 minus the average
  // with the fraction dropped: an average of 155 gives 40.5, entered as 40.
  const MemberSeed members[] = {
      {.name = "Ann Archer", .type = "R", .sex = "M", .team = 1, .position = 1, .average = 150, .handicap = 45, .games = 30},
      {.name = "Bob Baker", .type = "R", .sex = "M", .team = 1, .position = 2, .average = 160, .handicap = 36, .games = 30},
      {.name = "Cal Cole", .type = "R", .sex = "M", .team = 1, .position = 3, .average = 140, .handicap = 54, .games = 30},
      {.name = "Dot Dunn", .type = "R", .sex = "M", .team = 2, .position = 1, .average = 155, .handicap = 40, .games = 30},
      {.name = "Eve Evans", .type = "R", .sex = "M", .team = 2, .position = 2, .average = 145, .handicap = 49, .games = 30},
      {.name = "Fay Fox", .type = "R", .sex = "M", .team = 2, .position = 3, .average = 165, .handicap = 31, .games = 30},
      {.name = "Gus Gray", .type = "R", .sex = "M", .team = 2, .position = 4, .average = 135, .handicap = 58, .games = 30},
      {.name = "Sid Spare", .type = "S", .sex = "M", .team = 0, .position = 0, .average = 170, .handicap = 27, .games = 30},
  };
  set_up_two_team_league(dir, members);
}

TEST(EndToEnd, AWholeNightForTwoTeams) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  set_up_league(dir);
  Tmux t(run_and_report(dir, "/NL"));
  // The seeded rules and help tables take the program straight to the menu, so neither the rules
  // pages nor the help warning has to be answered first.
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  t.send_keys({"s"});
  ASSERT_TRUE(t.wait_for_text("Ranking Point Scoring")) << t.text();
  t.send_keys({"a"});

  // Pin Pals: Sid bowls for Bob; two places are empty.
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn or ESC to exit")) << t.text();
  t.send_keys({"Enter", "Enter"});
  t.send_text("1");
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Put a Y in the Prebowl column to indicate prebowls")) << t.text();
  EXPECT_NE(t.rows().at(8).find("Bob Baker"), std::string::npos) << t.text();
  // The two Enters bring the cursor to the second place, Bob's, and 8 is Sid's member number.
  // Waiting for Sid's name before the next PgDn makes sure the swap was taken up.
  t.send_keys({"Enter", "Enter"});
  t.send_text("8");
  t.send_keys({"Enter", "PgDn"});
  ASSERT_TRUE(t.wait_for_text("Sid Spare")) << t.text();
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Enter game scores and press PgDn")) << t.text();
  // Nine scores with no key between them, three each for Ann, Sid and Cal: a three-digit score
  // fills its field and the cursor moves on. Nothing is typed for the two vacancies.
  t.send_text("150160170180190200140150160");
  ASSERT_TRUE(t.wait_for_text("Press ESC to correct any errors otherwise press PgDn")) << t.text();
  auto rows = t.rows();
  EXPECT_EQ(rows.at(8).substr(9, 15), "   8  Sid Spare") << t.text();
  EXPECT_EQ(rows.at(11).substr(9, 14), "   0  John Doe") << t.text();
  // Game 1 is 150 + 180 + 140 plus two vacancies at 120, so 710. The handicap per game is 45 + 27
  // + 54 + 72 + 72 = 270, which makes 980 on the lower line and 2220 + 3 x 270 = 3030 for the
  // series.
  EXPECT_EQ(rows.at(13).substr(21, 54), "Sub-Total of Team Scores            710  740  770 2220") << t.text();
  EXPECT_EQ(rows.at(16).substr(21, 54), "Total Team Scores with Handicap     980 1010 1040 3030") << t.text();
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Record scores ?")) << t.text();
  t.send_keys({"Enter"});

  // Alley Cats: Eve misses the second game.
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn or ESC to exit")) << t.text();
  t.send_keys({"Enter", "Enter"});
  t.send_text("2");
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Alley Cats")) << t.text();
  ASSERT_TRUE(t.wait_for_text("Put a Y in the Prebowl column to indicate prebowls")) << t.text();
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Enter game scores and press PgDn")) << t.text();
  t.send_text("155165175145");
  // The 0 marks Eve's second game as missed. One digit does not fill the field, so it needs Enter;
  // the digits after it go on with her third game, 155.
  t.send_text("0");
  t.send_keys({"Enter"});
  t.send_text("155165175185135145155");
  ASSERT_TRUE(t.wait_for_text("Press ESC to correct any errors otherwise press PgDn")) << t.text();
  rows = t.rows();
  // The program puts 131 in place of the typed 0, below Eve's average of 145, and counts it: 145 +
  // 131 + 155 = 431.
  EXPECT_EQ(rows.at(8).substr(48, 27), "  49     145  131  155  431") << t.text();
  EXPECT_EQ(rows.at(13).substr(56, 19), " 720  736  790 2246") << t.text();
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Record scores ?")) << t.text();
  t.send_keys({"Enter"});

  // The same team again is refused.
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn or ESC to exit")) << t.text();
  t.send_keys({"Enter", "Enter"});
  t.send_text("2");
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("have already been entered")) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn or ESC to exit")) << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Ranking Point Scoring")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));
  expect_restored(t);

  WorkAreas areas;
  areas.set_data_directory(dir.str());
  WorkArea& s = areas.use("SCORES");
  // Five records for each team, vacancies included; the refused third entry added none.
  ASSERT_EQ(s.rec_count(), 10u);
  // Rows stand in the order of entry. A vacancy has member 0, position 9 and type V; M marks the
  // missed game, which is stored with its 131 and not the 0. Sid takes over Bob's position 2.
  const struct {
    double member, team, position, g1, g2, g3;
    const char* types;
    double handicap;
  } want[] = {
      {1, 1, 1, 150, 160, 170, "RRR", 45}, {8, 1, 2, 180, 190, 200, "RRR", 27},
      {3, 1, 3, 140, 150, 160, "RRR", 54}, {0, 1, 9, 120, 120, 120, "VVV", 72},
      {0, 1, 9, 120, 120, 120, "VVV", 72}, {4, 2, 1, 155, 165, 175, "RRR", 40},
      {5, 2, 2, 145, 131, 155, "RMR", 49}, {6, 2, 3, 165, 175, 185, "RRR", 31},
      {7, 2, 4, 135, 145, 155, "RRR", 58}, {0, 2, 9, 120, 120, 120, "VVV", 72},
  };
  Date night;
  for (uint32_t r = 1; r <= 10; ++r) {
    SCOPED_TRACE(r);
    s.go_to(r);
    const auto& w = want[r - 1];
    if (r == 1) night = s.date("SDATE");
    EXPECT_EQ(s.date("SDATE"), night);
    EXPECT_EQ(s.str("SGTYPE"), "R");
    EXPECT_EQ(s.num("SBNO"), w.member);
    EXPECT_EQ(s.num("STNO"), w.team);
    EXPECT_EQ(s.num("SPOSITION"), w.position);
    EXPECT_EQ(s.num("SSCORE1"), w.g1);
    EXPECT_EQ(s.num("SSCORE2"), w.g2);
    EXPECT_EQ(s.num("SSCORE3"), w.g3);
    EXPECT_EQ(s.str("SSTYPE1") + s.str("SSTYPE2") + s.str("SSTYPE3"), w.types);
    EXPECT_EQ(s.num("SHCAP"), w.handicap);
  }
  // Without this check, ten blank dates would agree with each other and pass the loop.
  EXPECT_FALSE(night.blank());
  WorkArea& ts = areas.use("TSCORES");
  ASSERT_EQ(ts.rec_count(), 2u);
  ts.go_to(1);
  EXPECT_EQ(ts.num("TSTNO"), 1);
  EXPECT_EQ(ts.num("TSHCAP"), 270);
  EXPECT_EQ(ts.num("TSERIESH"), 3030);
  ts.go_to(2);
  EXPECT_EQ(ts.num("TSTNO"), 2);
  EXPECT_EQ(ts.num("TSCORE2"), 736);
  // The 2246 pins plus three times team 2's handicap, 40 + 49 + 31 + 58 + 72 = 250, make 2996.
  EXPECT_EQ(ts.num("TSERIESH"), 2996);
  WorkArea& b = areas.use("BOWLER");
  b.go_to(2);  // Bob stayed home
  EXPECT_EQ(b.num("BNGAMES"), 30);
  b.go_to(5);  // Eve: two games
  EXPECT_EQ(b.num("BNGAMES"), 32);
  b.go_to(8);  // Sid
  EXPECT_EQ(b.num("BNGAMES"), 33);
  EXPECT_EQ(b.num("BHIGAME"), 200);
  WorkArea& tm = areas.use("TEAM");
  tm.go_to(2);
  // Recording the night also carries the series with handicap into the team's own record, so it
  // equals TSERIESH above.
  EXPECT_EQ(tm.num("THISERIESH"), 2996);
  areas.close_all();
}

}  // namespace
}  // namespace lr::test
