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
  // A full team: Al (1, 150), Bea (2, 160), Cy (3, 140), Di (4, 155).
  void four_bowlers() {
    team_no = add_team("Pin Pals");
    al = add_bowler({.name = "Al Archer", .team = team_no, .position = 1});
    bea = add_bowler({.name = "Bea Baker", .team = team_no, .position = 2, .average = 160, .handicap = 36});
    cy = add_bowler({.name = "Cy Cole", .team = team_no, .position = 3, .average = 140, .handicap = 54});
    di = add_bowler({.name = "Di Dunn", .team = team_no, .position = 4, .average = 155, .handicap = 40});
  }
  // Keys of the line-up screen that type a number on a position's line
  // (1-based) and accept it; the screen shown again is accepted too.
  void spare_in(int position, const std::string& number) {
    for (int i = 1; i < position; ++i) keys.push({Key::Enter, Key::Enter});
    keys.type(number);
    keys.push({Key::Enter, Key::PgDn});
  }
  double team_no = 0, al = 0, bea = 0, cy = 0, di = 0;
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


TEST_F(ScoreEntry, LineUpIsTheFirstMembersInRecordOrderSortedByPosition) {
  struct Seed {
    double team;       // 1 is the team entered
    double position;
    std::string type = "R";
    bool deleted = false;
  };
  const struct {
    const char* what;
    std::vector<Seed> seeds;
    std::vector<double> members;    // SBNO of the records, in order
    std::vector<double> positions;  // SPOSITION
  } cases[] = {
      {"short team", {{1, 2}, {1, 1}}, {2, 1, 0, 0}, {1, 2, 9, 9}},
      {"more members than positions", {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 1}}, {4, 3, 2, 1}, {1, 2, 3, 4}},
      {"equal positions, lower number first", {{1, 2}, {1, 2}, {1, 1}}, {3, 1, 2, 0}, {1, 2, 2, 9}},
      {"position 0 first", {{1, 1}, {1, 0}, {1, 2}}, {2, 1, 3, 0}, {0, 1, 2, 9}},
      {"other teams and deleted members left out, spares on the team kept",
       {{2, 1}, {1, 3, "R", true}, {1, 2, "S"}, {0, 1}, {1, 1, "I"}},
       {5, 3, 0, 0},
       {1, 2, 9, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_league();
    add_team("One");
    add_team("Two");
    int filled = 0;
    for (const Seed& b : c.seeds)
      add_bowler({.name = "M", .team = b.team, .position = b.position, .type = b.type, .deleted = b.deleted});
    for (double m : c.members) filled += m != 0;
    night(0, 1);
    keys.push(Key::PgDn);
    std::vector<int> g;
    for (int i = 0; i < filled; ++i) g.insert(g.end(), {150, 160, 170});
    games(g);
    accept_and_record();
    keys.push(Key::Esc);
    BOWLSCFA();
    const auto rows = read_back("SCORES");
    std::vector<double> members, positions;
    for (const Row& r : rows) {
      members.push_back(r.num("SBNO"));
      positions.push_back(r.num("SPOSITION"));
    }
    EXPECT_EQ(members, c.members);
    EXPECT_EQ(positions, c.positions);
  }
}

TEST_F(ScoreEntry, AnAbsentGameGetsTheAbsenteeScoreAndCountsTwoGames) {
  four_bowlers();
  night(0, team_no);
  keys.push(Key::PgDn);
  games({150, 0, 170, 160, 170, 180, 140, 150, 160, 155, 165, 175});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  const std::string grid = picture_at(keys, 24, 0, centred("Press ESC to correct any errors otherwise press PgDn"));
  EXPECT_EQ(picture_row(grid, 7).substr(48), "  45     150  135  170  455");
  const auto scores = read_back("SCORES");
  ASSERT_EQ(scores.size(), 4u);
  expect_row(scores[0], {{"SBNO", al}, {"SSCORE1", 150}, {"SSCORE2", 135}, {"SSCORE3", 170}, {"SSTYPE1", "R"},
                         {"SSTYPE2", "M"}, {"SSTYPE3", "R"}, {"SHCAP", 45}},
             "Al");
  // Games 2: 135 + 170 + 150 + 165; three present is a legal line-up.
  expect_row(read_back("TSCORES")[0], {{"TSCORE1", 605}, {"TSCORE2", 620}, {"TSCORE3", 685}, {"TSHCAP", 175}},
             "team night");
  // 150 x 30 + 150 + 170 over 32 games; the substitute sets no game record
  // but counts in the series, whose handicap counts two games.
  expect_row(bowler(al), {{"BAVG", 150.625}, {"BNGAMES", 32}, {"BHCAP", 45}, {"BHIGAME", 170},
                          {"BHIGAMEH", 215}, {"BLOGAME", 150}, {"BLOGAMEH", 195}, {"BHISERIES", 455},
                          {"BHISERIESH", 545}, {"BLOSERIES", 455}, {"BLOSERIESH", 545}},
             "Al");
}

TEST_F(ScoreEntry, TooFewPlayersPresentLoseThatGameOnly) {
  four_bowlers();  // three present make a legal line-up
  night(0, team_no);
  keys.push(Key::PgDn);
  games({150, 0, 170, 160, 0, 180, 140, 150, 160, 155, 165, 175});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  const std::string grid = picture_at(keys, 24, 0, centred("Press ESC to correct any errors otherwise press PgDn"));
  EXPECT_EQ(picture_row(grid, 13), row_of({{21, "Sub-Total of Team Scores"}, {56, " 605    0  685 1290"}}));
  EXPECT_EQ(picture_row(grid, 14), row_of({{21, "Team Handicap"}, {56, " 175    0  175  350"}}));
  EXPECT_EQ(picture_row(grid, 16), row_of({{21, "Total Team Scores with Handicap"}, {56, " 780    0  860 1640"}}));
  // The absentee scores stand in the members' records all the same.
  const auto scores = read_back("SCORES");
  EXPECT_EQ(scores[1].num("SSCORE2"), 144);
  EXPECT_EQ(scores[1].str("SSTYPE2"), "M");
  expect_row(read_back("TSCORES")[0], {{"TSCORE1", 605}, {"TSCORE2", 0}, {"TSCORE3", 685}, {"TSHCAP", 175},
                                       {"TSERIES", 1290}, {"TSERIESH", 1640}},
             "team night");
  // No low from the lost game, no low series; the lost game's handicap
  // game is the handicap alone.
  expect_row(team(team_no), {{"THIGAME", 685}, {"THIGAMEH", 860}, {"TLOGAME", 605}, {"TLOGAMEH", 780},
                             {"THISERIES", 1290}, {"THISERIESH", 1640}, {"TLOSERIES", 9999},
                             {"TLOSERIESH", 9999}},
             "team");
}

}  // namespace
}  // namespace lr::test
