// The recaps of one night: team points and scores, each asking its own date.

#include <gtest/gtest.h>

#include <string>

#include "league/settings.h"
#include "report_league.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr::test {
namespace {

struct Recaps : ReportLeague {
  void points_nights() {
    seed_team({"Alley Cats"});
    seed_team({"The Very Long Team Name Here"});
    seed_team({"Gutter Gang"});
    // Entered out of team order; another night's record stays out.
    seed_night({"26.12.15", 2, 680, 720, 710, 95, 0, 2, 2, 0, 4});
    seed_night({"26.12.08", 3, 600, 600, 600, 100, 1, 1, 1, 0, 3});
    seed_night({"26.12.15", 1, 700, 650, 0, 120, 2, 0, 0, 1.5, 3.5});
  }
  void score_night() {
    for (const char* n : {"Ann Smith", "Bob Jones", "Cy Young", "Dee Lane", "Ed Pinn", "Flo Ball"}) seed_member(n);
    seed_team({"Alley Cats"});
    seed_team({"Pin Pals"});
    seed_score({"26.12.15", 2, 1, 4, 160, 170, 180, 15});
    seed_score({"26.12.15", 2, 2, 5, 150, 150, 150, 25});
    seed_score({"26.12.15", 2, 3, 6, 200, 210, 220, 5});
    seed_score({"26.12.15", 1, 1, 1, 150, 160, 170, 20});
    seed_score({"26.12.15", 1, 2, 2, 140, 126, 135, 30, "RMR"});
    seed_score({"26.12.15", 1, 3, 3, 180, 190, 200, 10});
    seed_score({"26.12.15", 1, 4, 0, 120, 120, 120, 50, "VVV"});
    seed_score({"26.12.15", 0, 0, 1, 210, 220, 230, 20});  // individual scores stay out
    seed_score({"26.12.08", 1, 1, 1, 100, 100, 100, 20});
  }
  void answer_date(const char* digits) {
    s.keys().type(digits);
    s.keys().push(Key::Enter);
  }
};

TEST_F(Recaps, TeamPointsRecapOfANight) {
  points_nights();
  answer_date("261215");
  BOWLRPPR();
  EXPECT_EQ(readable(printed()), readable(golden("team_points_recap.txt")));
  EXPECT_EQ(DFLTDATE(), day("26.12.15"));
  EXPECT_EQ(s.tables().select("TSCORES").order(), 0) << "the stored order is back";
}

TEST_F(Recaps, ScoresRecapAppliesTheLegalLineUpRule) {
  score_night();
  answer_date("261215");
  BOWLRPSR();
  EXPECT_EQ(readable(printed()), readable(golden("scores_recap.txt")));
  WorkArea& sc = s.tables().select("SCORES");
  EXPECT_EQ(sc.order(), 0);
  sc.go_top();
  EXPECT_EQ(sc.num("STNO"), 2) << "the team filter is cleared";
}

TEST_F(Recaps, EscAtTheDatePrintsNothingAndKeepsTheDate) {
  points_nights();
  score_night();
  for (void (*report)() : {BOWLRPPR, BOWLRPSR}) {
    s.keys().type("2612");
    s.keys().push(Key::Esc);
    report();
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(DFLTDATE(), day("26.12.22"));
    EXPECT_EQ(s.keys().left(), 0u);
  }
}

TEST_F(Recaps, NightWithoutScoresIsToldAndPrintsNothing) {
  points_nights();
  score_night();
  PRTPORT(0);  // a printer: the points recap asks nothing of it
  std::string shot;
  s.keyboard().bind(Key::F10, [&] { shot = s.dump(); });
  answer_date("261201");
  s.keys().push({Key::F10, Key::Enter});  // the alert
  BOWLRPPR();
  EXPECT_NE(shot.find("Game scores for 26.12.01"), std::string::npos) << shot;
  EXPECT_NE(shot.find("could not be found"), std::string::npos) << shot;
  EXPECT_TRUE(tp.status.ports_read.empty()) << "no printer check before the alert";
  EXPECT_FALSE(new_page_flag()) << "no paper asked for";

  // The scores recap checks the printer and asks for paper first.
  answer_date("261201");
  s.keys().push(Key::Enter);  // set the paper
  s.keys().push(Key::Enter);  // the alert
  tp.printer.direct_to_file(out);
  BOWLRPSR();
  EXPECT_EQ(tp.status.ports_read.size(), 1u);
  EXPECT_TRUE(new_page_flag());
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(s.keys().left(), 0u);
}

TEST_F(Recaps, FivePlayerBlocksBreakWhenTheNextWouldPassThePageLength) {
  TEAMMAXP(5);
  for (int t = 1; t <= 5; ++t) {
    seed_team({"Team " + std::to_string(t)});
    for (int p = 1; p <= 5; ++p) {
      seed_member("Member " + std::to_string(t) + std::to_string(p));
      seed_score({"26.12.15", double(t), double(p), double((t - 1) * 5 + p), 100, 100, 100, 10});
    }
  }
  answer_date("261215");
  BOWLRPSR();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 2u);
  // 3 heading lines and four blocks of 15: the fourth starts at 48, and
  // 48 + 14 is not above 62.
  EXPECT_EQ(pages[0].size(), 3u + 4 * 15);
  EXPECT_EQ(pages[1].size(), 3u + 15);
  EXPECT_EQ(pages[1][4], centred("   5 Team 5"));
}

TEST_F(Recaps, NightWithMoreRecordsThanPlayersShowsThemAll) {
  // Stored when the league had four players a team; now it has three.
  score_night();
  TEAMMAXP(3);
  answer_date("261215");
  BOWLRPSR();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 1u);
  const auto& p = pages[0];
  // Team 1: four lines, the vacancy among them; team 2: its three members.
  EXPECT_EQ(p[7].substr(8, 14), "   1 Ann Smith");
  EXPECT_EQ(p[10].substr(8, 13), "   0 John Doe");
  EXPECT_EQ(p[12].substr(54), " 590    0  625  1215") << "game 2 still short of three players present";
  EXPECT_EQ(p[23].substr(8, 13), "   6 Flo Ball");
  EXPECT_EQ(p[24], blanks(54) + "==== ==== ====  ====") << "no empty slot under three players";
}

}  // namespace
}  // namespace lr::test
