// Team score entry driven through its screens, checked in the tables.
#include <gtest/gtest.h>

#include "league/settings.h"
#include "scoring/scoring_procs.h"
#include "scoring_league.h"

namespace lr::test {
namespace {

class ScoreEntry : public ScoringLeague {
 protected:
  // A team of three on a four-player team: Bea (position 1, 160), Al
  // (position 2, 150), Cy (position 3, 140).
  void three_bowlers() {
    team_no = add_team("Pin Pals");
    al = add_bowler({.name = "Al Archer", .team = team_no, .position = 2});
    bea = add_bowler({.name = "Bea Baker", .team = team_no, .position = 1, .average = 160, .handicap = 36});
    cy = add_bowler({.name = "Cy Cole", .team = team_no, .position = 3, .average = 140, .handicap = 54});
  }
  double team_no = 0, al = 0, bea = 0, cy = 0;
};

TEST_F(ScoreEntry, ShortTeamGetsAVacancyAndTheWholeNightIsPosted) {
  three_bowlers();
  night(0, team_no);
  keys.push(Key::PgDn);  // line-up as loaded
  games({170, 180, 190, 140, 150, 160, 130, 145, 155});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  // The grid with its totals, as the user checked it.
  const std::string totals = picture_at(keys, 24, 0, centred("Press ESC to correct any errors otherwise press PgDn"));
  EXPECT_EQ(picture_row(totals, 4), row_of({{18, "1"}, {20, "Pin Pals"}, {50, "Games played 26.12.15"}}));
  EXPECT_EQ(picture_row(totals, 6), row_of({{14, "|-------------Name------------|"}, {47, "|-HCP-|"},
                                            {55, "|----Scores----|"}}));
  const struct {
    int row;
    const char* number;
    const char* name;
    const char* rest;  // handicap at 48, games at 57, 62, 67, series at 71
  } lines[] = {
      {7, "   2", "Bea Baker", "  36     170  180  190  540"},
      {8, "   1", "Al Archer", "  45     140  150  160  450"},
      {9, "   3", "Cy Cole", "  54     130  145  155  430"},
      {10, "   0", "John Doe", "  72     120  120  120  360"},
  };
  for (const auto& l : lines)
    EXPECT_EQ(picture_row(totals, l.row), row_of({{9, l.number}, {15, l.name}, {48, l.rest}})) << l.row;
  EXPECT_EQ(picture_row(totals, 12), row_of({{56, "==== ==== ==== ===="}}));
  EXPECT_EQ(picture_row(totals, 13), row_of({{21, "Sub-Total of Team Scores"}, {56, " 560  595  625 1780"}}));
  EXPECT_EQ(picture_row(totals, 14), row_of({{21, "Team Handicap"}, {56, " 207  207  207  621"}}));
  EXPECT_EQ(picture_row(totals, 15), row_of({{56, "==== ==== ==== ===="}}));
  EXPECT_EQ(picture_row(totals, 16), row_of({{21, "Total Team Scores with Handicap"}, {56, " 767  802  832 2401"}}));

  const Date d = night_date();
  const auto scores = read_back("SCORES");
  ASSERT_EQ(scores.size(), 4u);
  expect_row(scores[0], {{"SDATE", d}, {"SGTYPE", "R"}, {"SBNO", bea}, {"STNO", team_no}, {"SSCORE1", 170},
                         {"SSCORE2", 180}, {"SSCORE3", 190}, {"SSTYPE1", "R"}, {"SSTYPE2", "R"},
                         {"SSTYPE3", "R"}, {"SHCAP", 36}, {"SPOSITION", 1}},
             "Bea");
  expect_row(scores[1], {{"SBNO", al}, {"SSCORE1", 140}, {"SHCAP", 45}, {"SPOSITION", 2}}, "Al");
  expect_row(scores[2], {{"SBNO", cy}, {"SSCORE3", 155}, {"SHCAP", 54}, {"SPOSITION", 3}}, "Cy");
  expect_row(scores[3], {{"SDATE", d}, {"SBNO", 0}, {"STNO", team_no}, {"SSCORE1", 120}, {"SSCORE2", 120},
                         {"SSCORE3", 120}, {"SSTYPE1", "V"}, {"SSTYPE2", "V"}, {"SSTYPE3", "V"},
                         {"SHCAP", 72}, {"SPOSITION", 9}},
             "vacancy");

  const auto tscores = read_back("TSCORES");
  ASSERT_EQ(tscores.size(), 1u);
  expect_row(tscores[0], {{"TSDATE", d}, {"TSGTYPE", "R"}, {"TSTNO", team_no}, {"TSCORE1", 560},
                          {"TSCORE2", 595}, {"TSCORE3", 625}, {"TSHCAP", 207}, {"TSERIES", 1780},
                          {"TSERIESH", 2401}, {"TSPOINTS1", 0}, {"TSPOINTS2", 0}, {"TSPOINTS3", 0},
                          {"TSPOINTSB", 0}, {"TSPOINTS", 0}},
             "team night");

  expect_row(team(team_no), {{"THIGAME", 625}, {"THIGAMEH", 832}, {"TLOGAME", 560}, {"TLOGAMEH", 767},
                             {"THISERIES", 1780}, {"THISERIESH", 2401}, {"TLOSERIES", 1780},
                             {"TLOSERIESH", 2401}, {"TLUDATE", Session::default_today()}},
             "team");
  // Bea: 160 x 30 + 540 over 33 games.
  expect_row(bowler(bea), {{"BAVG", 161.8182}, {"BNGAMES", 33}, {"BHCAP", 35}, {"BLUDATE", d},
                           {"BHIGAME", 190}, {"BHIGAMEH", 226}, {"BLOGAME", 170}, {"BLOGAMEH", 206},
                           {"BHISERIES", 540}, {"BHISERIESH", 648}, {"BLOSERIES", 540},
                           {"BLOSERIESH", 648}, {"BSTARTAVG", 161.8}},
             "Bea");
  EXPECT_TRUE(read_back("AWARDS").empty());
}

}  // namespace
}  // namespace lr::test
