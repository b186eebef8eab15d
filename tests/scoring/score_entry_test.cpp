// Team score entry driven through its screens, checked in the tables.
#include <gtest/gtest.h>

#include "league/settings.h"
#include "platform/core/text.h"
#include "scoring/scoring_procs.h"
#include "scoring_league.h"

namespace lr::test {
namespace {

// A test queues its whole key script, runs BOWLSCFA to the end of it, and then looks at the
// recorded screens and the tables. Members and teams are numbered in the order they are added, so
// numbers typed in the scripts, such as 5 for the first spare after four bowlers, depend on the
// order of the add calls.
class ScoreEntry : public ScoringLeague {
 protected:
  // A team of three on a four-player team: Bea (position 1, 160), Al
  // (position 2, 150), Cy (position 3, 140).
  void three_bowlers() {
    team_no = add_team("Pin Pals");
    // Al is added first but bowls second, so member number and position differ. A line-up left in
    // record order would show up as Al's games standing in Bea's record.
    al = add_bowler({.name = "Al Archer", .team = team_no, .position = 2});
    bea = add_bowler({.name = "Bea Baker", .team = team_no, .position = 1, .average = 160, .handicap = 36});
    cy = add_bowler({.name = "Cy Cole", .team = team_no, .position = 3, .average = 140, .handicap = 54});
  }
  // A full team: Al (1, 150), Bea (2, 160), Cy (3, 140), Di (4, 155).
  void four_bowlers() {
    // Member numbers 1 to 4 equal the positions here, and the next member added gets 5. The
    // handicaps are 90% of the distance from the average to 200 with the fraction cut: for Di, 0.9
    // x 45 = 40.5 gives 40.
    team_no = add_team("Pin Pals");
    al = add_bowler({.name = "Al Archer", .team = team_no, .position = 1});
    bea = add_bowler({.name = "Bea Baker", .team = team_no, .position = 2, .average = 160, .handicap = 36});
    cy = add_bowler({.name = "Cy Cole", .team = team_no, .position = 3, .average = 140, .handicap = 54});
    di = add_bowler({.name = "Di Dunn", .team = team_no, .position = 4, .average = 155, .handicap = 40});
  }
  // Keys of the line-up screen that type a number on a position's line
  // (1-based) and accept it; the screen shown again is accepted too.
  void spare_in(int position, const std::string& number) {
    // A line has two fields, the number and the prebowl answer, so two Enters pass it: position 2
    // needs one pair, position 3 two. The PgDn at the end closes the first showing, and callers
    // push another for the line-up that comes back with the change.
    for (int i = 1; i < position; ++i) keys.push({Key::Enter, Key::Enter});
    keys.type(number);
    keys.push({Key::Enter, Key::PgDn});
  }
  double team_no = 0, al = 0, bea = 0, cy = 0, di = 0;
};

TEST_F(ScoreEntry, ShortTeamGetsAVacancyAndTheWholeNightIsPosted) {
  three_bowlers();
  // A game type of 0 leaves the field at its default, which the SGTYPE check below shows to be R.
  night(0, team_no);
  keys.push(Key::PgDn);  // line-up as loaded
  // Nine games for three bowlers, in position order: Bea, Al, Cy. The vacancy takes no keys; its
  // games are filled in with the vacancy score of 120.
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
  // Each game adds the vacancy to the three bowlers: 170 + 140 + 130 + 120 = 560 for the first.
  EXPECT_EQ(picture_row(totals, 13), row_of({{21, "Sub-Total of Team Scores"}, {56, " 560  595  625 1780"}}));
  // 36 + 45 + 54 + 72 = 207 in each game, and three times that, 621, under the series.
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
  // The vacancy that fills up a short team carries position 9, which sorts it behind the real
  // positions.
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

  // On a team's first night the same three games set both the highs and the lows. Bea's records
  // below use the handicap she came with, 190 + 36 = 226 and 540 + 3 x 36 = 648. Her new handicap
  // of 35 comes from the whole pins of the new average: 0.9 x (200 - 161) = 35.1, cut to 35.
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


// A vacancy score with decimals (a RULES table another program wrote):
// the vacant position scores whole pins, as SCORES stores a game, and the
// team's games are the sum of the games stored for its positions; its
// series, with and without handicap, and the team's high and low series
// are the sums of the game totals as stored.
TEST_F(ScoreEntry, AVacancyScoreWithDecimalsAddsUpAsTheGamesAreStored) {
  // The cases tell rounding each position from rounding the sum. Two vacancies at 120.5 give 150 +
  // 121 + 121 = 392, where the unrounded sum is 391; two at 120.25 give 390, where 390.5 could
  // round to 391. With one vacancy at 120.75 the game is 271 either way, but the series must be
  // 813 and not 812.25.
  const struct {
    double vacancy;
    int positions;
    double game;  // what each vacant position scores
  } cases[] = {{120.5, 2, 121}, {120.5, 3, 121}, {120.25, 3, 120}, {120.75, 2, 121}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.vacancy) + " with " + std::to_string(c.positions) + " positions");
    fresh_league();
    TEAMMAXP(c.positions);
    // Al bowls alone, so one player has to make a legal line-up; with a higher minimum his team
    // would lose each game and the totals would be 0.
    TEAMMINP(1);
    JDOEAVG(c.vacancy);
    team_no = add_team("Pin Pals");
    al = add_bowler({.name = "Al Archer", .team = team_no, .position = 1});
    RecordingKeys k(s);
    k.push({Key::Enter, Key::Enter});
    k.type(std::to_string(static_cast<int>(team_no)));
    k.push({Key::PgDn, Key::PgDn});
    k.type("150150150");
    k.push({Key::PgDn, Key::Enter, Key::Enter, Key::Esc});  // totals, Ok, the awards alert
    BOWLSCFA();
    // No key left over means that the script and the screens stayed in step up to the last Esc.
    EXPECT_EQ(k.left(), 0u);

    // Al fills one position and the rest are vacant.
    const double vacant = c.positions - 1;
    const double game = 150 + vacant * c.game;
    // The vacancy handicap is asked of the program, since it follows from the decimal score set
    // for the case.
    const double hcap = 45 + vacant * JDOEHCAP();
    const auto scores = read_back("SCORES");
    ASSERT_EQ(scores.size(), static_cast<std::size_t>(c.positions));
    // Record 0 is Al's, so the vacancies begin at 1.
    for (std::size_t i = 1; i < scores.size(); ++i)
      expect_row(scores[i], {{"SSCORE1", c.game}, {"SSCORE2", c.game}, {"SSCORE3", c.game}}, "vacancy");
    const auto tscores = read_back("TSCORES");
    ASSERT_EQ(tscores.size(), 1u);
    expect_row(tscores[0], {{"TSCORE1", game}, {"TSCORE2", game}, {"TSCORE3", game}, {"TSHCAP", hcap},
                            {"TSERIES", 3 * game}, {"TSERIESH", 3 * (game + hcap)}},
               "team night");
    expect_row(team(team_no), {{"THIGAME", game}, {"THIGAMEH", game + hcap}, {"TLOGAME", game},
                               {"THISERIES", 3 * game}, {"THISERIESH", 3 * (game + hcap)},
                               {"TLOSERIES", 3 * game}, {"TLOSERIESH", 3 * (game + hcap)}},
               "team");
    open_scoring_tables();
  }
}

TEST_F(ScoreEntry, LineUpIsTheFirstMembersInRecordOrderSortedByPosition) {
  struct Seed {
    double team;       // 1 is the team entered
    double position;
    std::string type = "R";
    bool deleted = false;
  };
  // The numbers in members are the places of the seeds, counted from 1. In the second case the
  // fifth member has position 1 but comes too late in the file: the first four are taken and then
  // sorted, which gives 4, 3, 2, 1. Sorting before cutting would have let member 5 in. In the last
  // case members 1, 2 and 4 drop out, leaving 5 at position 1 and 3 at position 2.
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
    // Emptying the league starts the numbering at 1 again, which the expected member numbers rely
    // on.
    fresh_league();
    add_team("One");
    add_team("Two");
    int filled = 0;
    for (const Seed& b : c.seeds)
      add_bowler({.name = "M", .team = b.team, .position = b.position, .type = b.type, .deleted = b.deleted});
    // Vacancies are the zeros in the expected list. They take no games from the keyboard, so only
    // the members counted here get three each; a game too many would be taken by the next screen.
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
  // The 0 as Al's second game marks him absent for that game. His absentee score is 90% of his
  // average: 0.9 x 150 = 135.
  games({150, 0, 170, 160, 170, 180, 140, 150, 160, 155, 165, 175});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  const std::string grid = picture_at(keys, 24, 0, centred("Press ESC to correct any errors otherwise press PgDn"));
  // The substituted 135 is already on the totals screen and counts in the series: 150 + 135 + 170
  // = 455.
  EXPECT_EQ(picture_row(grid, 7).substr(48), "  45     150  135  170  455");
  const auto scores = read_back("SCORES");
  ASSERT_EQ(scores.size(), 4u);
  // The type letter belongs to the single game, so an M stands between two Rs in the same record.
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
  // Al and Bea both miss the second game, which leaves Cy and Di, one short of the three a legal
  // line-up needs. Games 1 and 3 have all four present.
  games({150, 0, 170, 160, 0, 180, 140, 150, 160, 155, 165, 175});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  const std::string grid = picture_at(keys, 24, 0, centred("Press ESC to correct any errors otherwise press PgDn"));
  // The lost game counts 0 in the series: 605 + 0 + 685 = 1290.
  EXPECT_EQ(picture_row(grid, 13), row_of({{21, "Sub-Total of Team Scores"}, {56, " 605    0  685 1290"}}));
  // No handicap is given for the lost game either, so the series handicap is 2 x 175 = 350.
  EXPECT_EQ(picture_row(grid, 14), row_of({{21, "Team Handicap"}, {56, " 175    0  175  350"}}));
  EXPECT_EQ(picture_row(grid, 16), row_of({{21, "Total Team Scores with Handicap"}, {56, " 780    0  860 1640"}}));
  // The absentee scores stand in the members' records all the same.
  const auto scores = read_back("SCORES");
  // Bea's absentee score is 0.9 x 160 = 144. Losing the game changes the team's total, not what is
  // stored for the members.
  EXPECT_EQ(scores[1].num("SSCORE2"), 144);
  EXPECT_EQ(scores[1].str("SSTYPE2"), "M");
  // TSHCAP keeps the handicap of one game, 175, although it counted in two. TSERIESH therefore
  // cannot be had as the series plus three times TSHCAP; it is 1290 + 350.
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


// Where a text stands in a picture: the row, or -1.
int row_with(const std::string& picture, const std::string& text) {
  // A picture has 25 rows, 0 to 24, and the topmost match wins. Row 0 is a valid answer, so
  // callers compare with 0 and do not test for truth.
  for (int r = 0; r < 25; ++r)
    if (picture_row(picture, r).find(text) != std::string::npos) return r;
  return -1;
}

// The first picture holding the text anywhere, or "".
std::string screen_with(const RecordingKeys& k, const std::string& text) {
  // Screens are searched in the order they were shown. The recorder is a parameter because tests
  // that loop over cases use one of their own for each case.
  for (const std::string& p : k.screens())
    if (p.find(text) != std::string::npos) return p;
  return {};
}

// The bottom line tells the two states of the grid apart: this one stands under the totals, the
// next one while games are typed. Tests use them to find a given pass when the user goes back and
// forth.
const std::string kCheckLine = centred("Press ESC to correct any errors otherwise press PgDn");
const std::string kGridLine = centred("Enter game scores and press PgDn");

TEST_F(ScoreEntry, QuarterEndPrebowlsCountForTheAverageOnly) {
  // With this setting off, prebowled games do not count for the team at quarter end. Al is then
  // treated as absent for the team, and his real games go into a record of their own.
  ISPBQTOK(false);
  four_bowlers();
  night('Q', team_no);
  keys.push(Key::Enter);  // past Al's number
  keys.type("Y");         // Al prebowled
  keys.push(Key::PgDn);
  games({260, 170, 180, 160, 170, 180, 140, 150, 160, 155, 165, 175});
  // Going back is the risky step: the grid has just shown 135 for each of Al's games, and if those
  // had replaced the typed ones, his prebowl would be lost at posting.
  keys.push(Key::Esc);    // back to the grid from the totals
  keys.push(Key::PgDn);   // the grid as it stands
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  const std::string lineup = picture_at(keys, 23, 0, centred("Any prebowls are not counted and will only used for averages."));
  EXPECT_EQ(picture_row(lineup, 22), centred("Put a Y in the Prebowl column to indicate prebowls"));
  const std::string first = picture_at(keys, 24, 0, kCheckLine);
  EXPECT_EQ(picture_row(first, 20), centred("Prebowled scores are recorded for averages only"));
  EXPECT_EQ(picture_row(first, 21), centred("Absentee scores are substituted for team scores"));
  EXPECT_EQ(picture_row(first, 7).substr(48), "  45     135  135  135  405");
  // After Esc the grid shows the prebowled games again.
  const std::string again = picture_at(keys, 24, 0, kGridLine, keys.find(24, 0, kCheckLine));
  EXPECT_EQ(picture_row(again, 7).substr(57), "260  170  180");

  const Date d = night_date();
  const auto scores = read_back("SCORES");
  // One record more than there are positions: Al has two, the absentee games with the team's
  // number and the prebowled ones with team 0.
  ASSERT_EQ(scores.size(), 5u);
  expect_row(scores[0], {{"SGTYPE", "Q"}, {"SBNO", al}, {"STNO", team_no}, {"SSCORE1", 135}, {"SSCORE2", 135},
                         {"SSCORE3", 135}, {"SSTYPE1", "M"}, {"SSTYPE2", "M"}, {"SSTYPE3", "M"},
                         {"SHCAP", 45}, {"SPOSITION", 1}},
             "Al for the team");
  expect_row(scores[1], {{"SDATE", d}, {"SGTYPE", "Q"}, {"SBNO", al}, {"STNO", 0}, {"SSCORE1", 260},
                         {"SSCORE2", 170}, {"SSCORE3", 180}, {"SSTYPE1", "P"}, {"SSTYPE2", "P"},
                         {"SSTYPE3", "P"}, {"SHCAP", 45}, {"SPOSITION", 1}},
             "Al's prebowled games");
  EXPECT_EQ(scores[2].num("SBNO"), bea);
  // The team gets 135 for Al in each game: 135 + 160 + 140 + 155 = 590. The other three make the
  // line-up legal.
  expect_row(read_back("TSCORES")[0], {{"TSCORE1", 590}, {"TSCORE2", 620}, {"TSCORE3", 650}, {"TSHCAP", 175}},
             "team night");
  // Three games on his average (150 x 30 + 610 over 33); no record, no award.
  expect_row(bowler(al), {{"BAVG", 154.8485}, {"BNGAMES", 33}, {"BHCAP", 41}, {"BLUDATE", d}, {"BHIGAME", 0},
                          {"BHIGAMEH", 0}, {"BHISERIES", 0}, {"BLOGAME", 999}, {"BLOSERIES", 9999}},
             "Al");
  // Al's 260 is 110 pins over his average, more than the 100 that earn Bea an award on a regular
  // night, so an empty table shows that prebowls are not judged.
  EXPECT_TRUE(read_back("AWARDS").empty());
}

TEST_F(ScoreEntry, QuarterEndWithoutSparesShowsTheNumbersOnly) {
  // Without spares the member numbers are shown but cannot be typed over, so the cursor starts on
  // Al's prebowl field and no Enter is needed to reach it.
  ISSPQTOK(false);
  four_bowlers();
  night('Q', team_no);
  keys.type("5Y");  // a digit is no answer for the first field, Al's prebowl
  keys.push(Key::PgDn);
  games({150, 160, 170, 160, 170, 180, 140, 150, 160, 155, 165, 175});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  const std::string lineup = picture_at(keys, 24, 0, centred("Mark any prebowls and press PgDn"));
  EXPECT_EQ(picture_row(lineup, 20), centred("Spare's scores cannot be used for team scores at quarter end."));
  // The text ends in blanks that shift its centring but are not part of the picture row, hence the
  // trim after centring.
  EXPECT_EQ(picture_row(lineup, 21), rtrim(centred("Please use Individual Scores to record any of these scores.  ")));
  EXPECT_EQ(picture_row(lineup, 7), row_of({{10, "   1"}, {21, "Al Archer"}, {60, "N"}}));
  EXPECT_EQ(picture_row(lineup, 6), row_of({{10, "Member No"}, {20, "|-------------Name------------|"},
                                            {55, "|-Prebowl-|"}}));
  // Prebowls may count at quarter end here: his games are the team's, kept
  // out of his records.
  const auto scores = read_back("SCORES");
  // Four records, one for each position: the prebowl is not split off, and its games, marked P,
  // stand under the team's own number.
  ASSERT_EQ(scores.size(), 4u);
  expect_row(scores[0], {{"SBNO", al}, {"STNO", team_no}, {"SSCORE1", 150}, {"SSTYPE1", "P"}, {"SSTYPE2", "P"},
                         {"SSTYPE3", "P"}},
             "Al");
  // The three games move Al's average, while his high game and low series keep their starting
  // values. Bea, who bowled the same night without a prebowl, gets her 180 as a high game.
  expect_row(bowler(al), {{"BNGAMES", 33}, {"BHIGAME", 0}, {"BLOSERIES", 9999}}, "Al");
  expect_row(bowler(bea), {{"BNGAMES", 33}, {"BHIGAME", 180}}, "Bea");
}

TEST_F(ScoreEntry, ASpareTakesTheMembersPlaceAndPositionDigit) {
  four_bowlers();
  // Sam is the fifth member, which is the number typed below. He has no team, and type S is what
  // lets him stand in.
  const double sam = add_bowler({.name = "Sam Spare", .average = 170, .handicap = 27, .type = "S"});
  night(0, team_no);
  spare_in(2, "5");
  keys.push(Key::PgDn);  // the line-up shown again
  // The second group of three games, 180, 190 and 200, belongs to position 2 and so to Sam.
  games({150, 160, 170, 180, 190, 200, 140, 150, 160, 155, 165, 175});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  // Lines of the line-up begin at row 7, so position 2 is row 8.
  const std::string again = picture_at(keys, 8, 21, "Sam Spare");
  EXPECT_EQ(picture_row(again, 24), centred("Enter changes to substitute spares, mark any prebowls and press PgDn"));
  EXPECT_EQ(picture_row(again, 8), row_of({{10, "   5"}, {21, "Sam Spare"}, {60, "N"}}));
  const auto scores = read_back("SCORES");
  ASSERT_EQ(scores.size(), 4u);
  expect_row(scores[1], {{"SBNO", sam}, {"STNO", team_no}, {"SSCORE1", 180}, {"SHCAP", 27}, {"SPOSITION", 2}},
             "Sam");
  // The night goes to the one who bowled it: Sam moves from 30 to 33 games, and Bea keeps her
  // games, her average and her last date.
  expect_row(bowler(sam), {{"BNGAMES", 33}, {"BHIGAME", 200}, {"BLUDATE", night_date()}}, "Sam");
  expect_row(bowler(bea), {{"BAVG", 160}, {"BNGAMES", 30}, {"BHIGAME", 0}, {"BLUDATE", Session::default_today()}},
             "Bea");
}

TEST_F(ScoreEntry, MemberNumberZeroMakesAVacancyInHisPlace) {
  four_bowlers();
  night(0, team_no);
  spare_in(2, "0");
  keys.push(Key::PgDn);
  // Nine games for Al, Cy and Di. The grid passes over the vacant line, so Cy's games follow Al's
  // directly.
  games({150, 160, 170, 140, 150, 160, 155, 165, 175});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  const auto scores = read_back("SCORES");
  ASSERT_EQ(scores.size(), 4u);
  // A vacancy made by hand keeps the position of the member it replaces, here 2, unlike the one
  // that fills up a short team and gets 9. The records after it therefore stay in place.
  expect_row(scores[1], {{"SBNO", 0}, {"SSCORE1", 120}, {"SSCORE2", 120}, {"SSCORE3", 120}, {"SSTYPE1", "V"},
                         {"SSTYPE2", "V"}, {"SSTYPE3", "V"}, {"SHCAP", 72}, {"SPOSITION", 2}},
             "vacancy");
  expect_row(scores[2], {{"SBNO", cy}, {"SPOSITION", 3}}, "Cy");
  expect_row(bowler(bea), {{"BNGAMES", 30}, {"BLUDATE", Session::default_today()}}, "Bea");
}

TEST_F(ScoreEntry, ANumberBeyondTheLastMemberOpensTheListOfSpares) {
  four_bowlers();
  const double sam = add_bowler({.name = "Sam Spare", .type = "S"});
  add_bowler({.name = "Ray Regular"});
  add_bowler({.name = "Sue Spare", .type = "S", .sex = "F"});
  night(0, team_no);
  // Seven members exist, so 99 is past the end and opens the list.
  spare_in(2, "99");
  keys.push(Key::Enter);  // the first spare listed
  keys.push(Key::PgDn);
  games({150, 160, 170, 180, 190, 200, 140, 150, 160, 155, 165, 175});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  const std::string list = picture_at(keys, 1, 0, "Quillmoor's Laneroll - Find Member");
  // The list holds the members of type S. Ray is left out although he has no team, and so is Al,
  // who is in the line-up already.
  EXPECT_GE(row_with(list, "Sam Spare"), 0) << list;
  EXPECT_GE(row_with(list, "Sue Spare"), 0) << list;
  EXPECT_LT(row_with(list, "Ray Regular"), 0) << list;
  EXPECT_LT(row_with(list, "Al Archer"), 0) << list;
  // Sam stands first in the list, so the single Enter picks him.
  EXPECT_EQ(read_back("SCORES")[1].num("SBNO"), sam);
}

TEST_F(ScoreEntry, RefusedSparesLeaveThePositionAsItWas) {
  // With four bowlers on the team the next numbers are 5 for Sam, 6 for Ray and 7 for the deleted
  // spare. The 7 lies within the file, so it is refused at once without opening the list as 99
  // does.
  const struct {
    const char* typed;
    bool list;  // the list of spares opens and is left with Esc
    const char* alert;
  } cases[] = {
      {"99", true, "Member   99 not found"},
      {"6", false, "Member    6 is not a spare"},
      {"7", false, "Member    7 not found"},  // a deleted spare
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    fresh_league();
    RecordingKeys k(s);
    four_bowlers();
    add_bowler({.name = "Sam Spare", .type = "S"});
    add_bowler({.name = "Ray Regular"});
    add_bowler({.name = "Gone Spare", .type = "S", .deleted = true});
    k.push(Key::Enter);
    k.push(Key::Enter);
    // The league is emptied for each case, so the only team is number 1.
    k.type("1");
    k.push(Key::PgDn);
    k.push({Key::Enter, Key::Enter});
    k.type(c.typed);
    k.push({Key::Enter, Key::PgDn});
    if (c.list) k.push(Key::Esc);
    k.push(Key::Enter);  // the alert
    k.push(Key::PgDn);   // the line-up shown again
    // Twelve games in one run of digits: a game of three digits fills its field and the cursor
    // moves on by itself.
    k.type("150160170160170180140150160155165175");
    k.push({Key::PgDn, Key::Enter, Key::Enter, Key::Esc});  // totals, Ok, the awards alert
    BOWLSCFA();
    // Remembers the first screen with the alert. The checks below search from the one after it,
    // since Bea also stands in the line-up shown before the alert and would be found there even if
    // the refusal had removed her.
    int told = -1;
    for (std::size_t i = 0; i < k.screens().size() && told < 0; ++i)
      if (k.screens()[i].find(c.alert) != std::string::npos) told = static_cast<int>(i);
    ASSERT_GE(told, 0);
    EXPECT_EQ(picture_row(k.screens()[static_cast<std::size_t>(told)], 24), centred("Press Enter to continue ..."));
    // The line-up shown again after the alert, with the member in his place.
    EXPECT_GE(k.find(8, 10, "   2 ", told + 1), 0);
    EXPECT_GE(k.find(8, 21, "Bea Baker", told + 1), 0);
    EXPECT_EQ(read_back("SCORES").at(1).num("SBNO"), bea);
  }
}

TEST_F(ScoreEntry, TheSameTeamAndNightIsEnteredOnce) {
  three_bowlers();
  night(0, team_no);
  keys.push(Key::PgDn);
  games({170, 180, 190, 140, 150, 160, 130, 145, 155});
  accept_and_record();
  // Asks for the same team, date and game type again in the same run. The Enter that follows
  // closes the alert, and the Esc leaves the entry; no line-up opens in between.
  night(0, team_no);
  keys.push({Key::Enter, Key::Esc});
  BOWLSCFA();

  const std::string alert = screen_with(keys, "Scores for team 1");
  ASSERT_FALSE(alert.empty());
  // The alert takes three rows in succession, so the other two are looked for relative to the
  // first.
  const int r = row_with(alert, "Scores for team 1");
  EXPECT_NE(picture_row(alert, r + 1).find("on 26.12.15"), std::string::npos) << alert;
  EXPECT_NE(picture_row(alert, r + 2).find("have already been entered"), std::string::npos) << alert;
  EXPECT_EQ(picture_row(alert, 24), centred("Press Enter to continue ..."));
  // The counts are those of one night, three bowlers and a vacancy, so the second attempt added
  // nothing.
  EXPECT_EQ(read_back("SCORES").size(), 4u);
  EXPECT_EQ(read_back("TSCORES").size(), 1u);
}

TEST_F(ScoreEntry, TheTeamComesFromTheListWhenTheNumberIsNone) {
  const struct {
    const char* what;
    std::vector<Key> keys;  // after the first screen
    const char* alert;      // nullptr: the team's line-up follows
  } cases[] = {
      {"picked", {Key::Enter}, nullptr},
      {"nothing picked", {Key::Esc}, "Team not found ... please try again"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_league();
    RecordingKeys k(s);
    three_bowlers();
    // PgDn is pressed with no team number typed, which opens the list of teams.
    k.push({Key::Enter, Key::Enter, Key::PgDn});
    for (Key key : c.keys) k.push(key);
    k.push({Key::Esc, Key::Esc, Key::Esc});
    // The script may run out before the entry is left. That is accepted here, because the checks
    // read the screens recorded up to that point and nothing is posted.
    try {
      BOWLSCFA();
    } catch (const ScriptExhausted&) {
    }
    if (c.alert) {
      EXPECT_FALSE(screen_with(k, c.alert).empty());
      // The prebowl heading appears on the line-up screen, so its absence shows that no team was
      // taken.
      EXPECT_LT(k.find(6, 55, "|-Prebowl-|"), 0);
    } else {
      EXPECT_GE(k.find(7, 21, "Bea Baker"), 0);
    }
  }
}

TEST_F(ScoreEntry, TheTeamListStartsOnTheCurrentTeam) {
  three_bowlers();
  add_team("Strike Force");
  // Team 2 stands current, as after it was chosen last.
  s.tables().select("TEAM").go_to(2);
  // Moving in TEAM selected that table, so SCORES is selected again, as it is when the scoring
  // tables have just been opened.
  s.tables().select("SCORES");
  // Team 0 is no team, so the list opens and the Enter takes whatever line is highlighted.
  night(0, 0);
  keys.push(Key::Enter);  // the highlighted team
  keys.push({Key::Esc, Key::Esc, Key::Esc});
  try {
    BOWLSCFA();
  } catch (const ScriptExhausted&) {
  }
  EXPECT_GE(keys.find(4, 30, "Strike Force"), 0);
  // A list starting at the top would have picked Pin Pals, and Bea would be on the first line of
  // the line-up.
  EXPECT_LT(keys.find(7, 21, "Bea Baker"), 0);
}

TEST_F(ScoreEntry, ADeletedTeamIsRefused) {
  add_team("Gone", true);
  // The deleted team still has its record and its number 1, so it is found and then refused, with
  // an alert other than the one for an unknown team.
  night(0, 1);
  keys.push({Key::Enter, Key::Esc});
  BOWLSCFA();
  EXPECT_FALSE(screen_with(keys, "Team has been deleted ... please try again").empty());
  EXPECT_TRUE(read_back("SCORES").empty());
}

TEST_F(ScoreEntry, FirstNightHandicapFollowsTheCorrectedScores) {
  team_no = add_team("Pin Pals");
  // Nat has no games and no average, so his handicap has to come from the games he bowls tonight.
  // The other three have theirs already and make each game legal when he is absent.
  const double nat = add_bowler({.name = "Nat New", .team = team_no, .position = 1, .average = 0, .games = 0,
                                 .handicap = 0});
  al = add_bowler({.name = "Al Archer", .team = team_no, .position = 2});
  bea = add_bowler({.name = "Bea Baker", .team = team_no, .position = 3, .average = 160, .handicap = 36});
  cy = add_bowler({.name = "Cy Cole", .team = team_no, .position = 4, .average = 140, .handicap = 54});
  night(0, team_no);
  keys.push(Key::PgDn);
  games({150, 160, 0, 150, 160, 170, 160, 170, 180, 140, 150, 160});
  // Esc puts the cursor back on the first game, and 170 replaces the 150 there. The handicap
  // worked out for the first totals must not be taken for one Nat brought with him, or it would
  // stay at 40.
  keys.push(Key::Esc);  // correct the first game
  keys.type("170");
  keys.push(Key::PgDn);
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  const int first = keys.find(24, 0, kCheckLine);
  ASSERT_GE(first, 0);
  // The mean of 150 and 160 is 155, and 0.9 x 45 = 40.5 is cut to 40. The missed game is left out
  // of the mean.
  EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(first)], 7).substr(48, 4), "  40");  // 155
  EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(first)], 14).substr(56, 4), " 175");
  const std::string second = picture_at(keys, 24, 0, kCheckLine, first + 1);
  // After the correction the mean of 170 and 160 is 165, and 0.9 x 35 = 31.5 is cut to 31. The
  // missed game scores 0, since there is no average to take a share of.
  EXPECT_EQ(picture_row(second, 7).substr(48), "  31     170  160    0  330");  // 165
  // The team's handicap follows: 31 + 45 + 36 + 54 = 166, where it was 175 with Nat's 40.
  EXPECT_EQ(picture_row(second, 14).substr(56, 4), " 166");
  const auto scores = read_back("SCORES");
  expect_row(scores[0], {{"SBNO", nat}, {"SSCORE3", 0}, {"SSTYPE3", "M"}, {"SHCAP", 31}}, "Nat");
  EXPECT_EQ(read_back("TSCORES")[0].num("TSHCAP"), 166);
  // Nat's records take the handicap of the same night: 170 + 31 = 201 for the game. The series
  // adds it for the two games bowled, 330 + 62 = 392.
  expect_row(bowler(nat), {{"BAVG", 165}, {"BNGAMES", 2}, {"BHCAP", 31}, {"BHIGAME", 170}, {"BHIGAMEH", 201},
                           {"BLOGAME", 160}, {"BLOGAMEH", 191}, {"BHISERIES", 330}, {"BHISERIESH", 392}},
             "Nat");
}

TEST_F(ScoreEntry, TournamentNightIsStoredAndJudgedButPostsNothing) {
  three_bowlers();
  night('T', team_no);
  keys.push(Key::PgDn);
  // Bea's 260 is exactly 100 over her average of 160, enough for the award.
  games({260, 170, 180, 140, 150, 160, 130, 145, 155});
  accept_and_record();
  keys.push({Key::Enter, Key::Esc});  // the awards alert
  BOWLSCFA();

  const auto scores = read_back("SCORES");
  ASSERT_EQ(scores.size(), 4u);
  for (const Row& r : scores) EXPECT_EQ(r.str("SGTYPE"), "T");
  expect_row(read_back("TSCORES").at(0), {{"TSGTYPE", "T"}, {"TSCORE1", 650}, {"TSHCAP", 207}}, "team night");
  const auto awards = read_back("AWARDS");
  // The award is logged although the night changes no average; judging the games and posting them
  // are separate steps.
  ASSERT_EQ(awards.size(), 1u);
  expect_row(awards[0], {{"AGTYPE", "T"}, {"ABNO", bea}, {"AAWARD", "100 Pins over Average Game"}}, "award");
  // Highs still at 0 and lows at 9999 are the starting values, so the night did not reach the
  // team's record.
  expect_row(team(team_no), {{"THIGAME", 0}, {"THISERIESH", 0}, {"TLOGAME", 9999}, {"TLOSERIESH", 9999}}, "team");
  expect_row(bowler(bea), {{"BAVG", 160}, {"BNGAMES", 30}, {"BHCAP", 36}, {"BHIGAME", 0},
                           {"BLUDATE", Session::default_today()}},
             "Bea");
}

TEST_F(ScoreEntry, AveragesNightMovesAveragesButNoRecord) {
  three_bowlers();
  night('A', team_no);
  keys.push(Key::PgDn);
  games({170, 180, 190, 140, 150, 160, 130, 145, 155});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  // The team's night itself is stored with its full series, the same 1780 as on a regular night
  // with these games.
  EXPECT_EQ(read_back("TSCORES").at(0).num("TSERIES"), 1780);
  expect_row(team(team_no), {{"THIGAME", 0}, {"THIGAMEH", 0}, {"THISERIES", 0}, {"THISERIESH", 0},
                             {"TLOGAME", 9999}, {"TLOGAMEH", 9999}, {"TLOSERIES", 9999}, {"TLOSERIESH", 9999}},
             "team");
  // Game lows start at 999 and series lows at 9999. They stand here beside an average that did
  // move, from 160 to 161.8182.
  expect_row(bowler(bea), {{"BAVG", 161.8182}, {"BNGAMES", 33}, {"BHCAP", 35}, {"BLUDATE", night_date()},
                           {"BHIGAME", 0}, {"BHIGAMEH", 0}, {"BHISERIES", 0}, {"BHISERIESH", 0},
                           {"BLOGAME", 999}, {"BLOGAMEH", 999}, {"BLOSERIES", 9999}, {"BLOSERIESH", 9999}},
             "Bea");
}

TEST_F(ScoreEntry, AnAwardIsLoggedAndTold) {
  three_bowlers();
  night(0, team_no);
  keys.push(Key::PgDn);
  // The first game reaches the limit with nothing to spare: 260 - 160 = 100, so the test also
  // fixes that exactly 100 over is enough.
  games({260, 170, 180, 140, 150, 160, 130, 145, 155});
  accept_and_record();
  keys.push({Key::Enter, Key::Esc});
  BOWLSCFA();

  const std::string told = screen_with(keys, "ABC/WIBC Awards have been detected.");
  ASSERT_FALSE(told.empty());
  const int r = row_with(told, "ABC/WIBC Awards have been detected.");
  EXPECT_NE(picture_row(told, r + 1).find("Use Awards Functions, List Award for details."), std::string::npos);
  EXPECT_EQ(picture_row(told, 24), centred("Press Enter to continue ..."));
  const auto awards = read_back("AWARDS");
  ASSERT_EQ(awards.size(), 1u);
  // The award keeps the average, handicap and number of games from before the night, 160, 36 and
  // 30, which are the figures it was judged on. Written after the bowler's update, it would show
  // 33 games. The series with handicap is 610 + 3 x 36 = 718.
  expect_row(awards[0], {{"ADATE", night_date()}, {"AGTYPE", "R"}, {"ABNO", bea}, {"ASCORE1", 260},
                         {"ASCORE2", 170}, {"ASCORE3", 180}, {"AAVG", 160}, {"AHCAP", 36}, {"AGAMES", 30},
                         {"ASERIES", 610}, {"ASERIESH", 718}, {"AAWARD", "100 Pins over Average Game"}},
             "award");
  EXPECT_EQ(bowler(bea).num("BHIGAME"), 260);
}

TEST_F(ScoreEntry, CancelWritesNothing) {
  three_bowlers();
  night(0, team_no);
  keys.push(Key::PgDn);
  games({170, 180, 190, 140, 150, 160, 130, 145, 155});
  // PgDn leaves the totals for the choice, which starts on Ok; Right moves to Cancel and Enter
  // takes it. The last Esc leaves the entry.
  keys.push({Key::PgDn, Key::Right, Key::Enter, Key::Esc});  // Cancel
  BOWLSCFA();
  EXPECT_GE(keys.find(24, 0, centred("Select either Ok to record scores or Cancel to discard them")), 0);
  EXPECT_TRUE(read_back("SCORES").empty());
  EXPECT_TRUE(read_back("TSCORES").empty());
  // Bea's games are checked as well as the two score tables, since posting also changes the
  // members' records.
  EXPECT_EQ(bowler(bea).num("BNGAMES"), 30);
}


TEST_F(ScoreEntry, AGameOutsideTheRangeKeepsTheField) {
  const struct {
    bool five_pin;
    const char* typed;  // the first game, refused
    // Each case types one pin more than the highest game of its kind, 300 or 450.
    const char* range;
  } cases[] = {{false, "301", "Range: 0 - 300"}, {true, "451", "Range: 0 - 450"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    fresh_league();
    ISFIVEPIN(c.five_pin);
    RecordingKeys k(s);
    three_bowlers();
    k.push({Key::Enter, Key::Enter});
    k.type("1");
    k.push({Key::PgDn, Key::PgDn});
    k.type(c.typed);
    // The refused number stays in the field with the cursor, so its three digits are deleted
    // before the first game is typed again.
    k.push({Key::Backspace, Key::Backspace, Key::Backspace});
    k.type("170180190140150160130145155");
    k.push({Key::PgDn, Key::Enter, Key::Enter, Key::Esc});  // totals, Ok, the awards alert
    BOWLSCFA();
    bool shown = false;
    for (const std::string& p : k.screens()) shown = shown || picture_row(p, 0).find(c.range) != std::string::npos;
    EXPECT_TRUE(shown);
    const auto scores = read_back("SCORES");
    ASSERT_EQ(scores.size(), 4u);
    // Three right games in the first record show that the refusal did not move the cursor: had it
    // done so, 170 would stand as the second game.
    expect_row(scores[0], {{"SSCORE1", 170}, {"SSCORE2", 180}, {"SSCORE3", 190}}, "Bea");
  }
}


TEST_F(ScoreEntry, ASpareInTwoPositionsKeepsTheGamesOfBoth) {
  four_bowlers();
  const double sam = add_bowler({.name = "Sam Spare", .average = 170, .handicap = 27, .type = "S"});
  night(0, team_no);
  keys.push({Key::Enter, Key::Enter});
  keys.type("5");
  // The first Enter accepts the 5 in position 2, the second passes the prebowl field and lands on
  // the number of position 3.
  keys.push({Key::Enter, Key::Enter});
  keys.type("5");
  keys.push({Key::Enter, Key::PgDn, Key::PgDn});
  // Sam bowls two sets, 180, 190, 200 in position 2 and 160, 170, 210 in position 3.
  games({150, 160, 170, 180, 190, 200, 160, 170, 210, 155, 165, 175});
  accept_and_record();
  keys.push(Key::Esc);
  BOWLSCFA();

  const auto scores = read_back("SCORES");
  ASSERT_EQ(scores.size(), 4u);
  // Both positions keep a record of their own for the same member, so the second set does not
  // replace the first.
  EXPECT_EQ(scores[1].num("SBNO"), sam);
  EXPECT_EQ(scores[2].num("SBNO"), sam);
  // 170 x 30 + 570 + 540 over 36 games.
  expect_row(bowler(sam), {{"BAVG", 172.5}, {"BNGAMES", 36}, {"BHIGAME", 210}, {"BLOGAME", 160},
                           {"BHISERIES", 570}, {"BLOSERIES", 540}},
             "Sam");
}

}  // namespace
}  // namespace lr::test
