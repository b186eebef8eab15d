// Individual scores driven through their screens, checked in the tables.
#include <gtest/gtest.h>

#include "platform/core/text.h"
#include "scoring/scoring_procs.h"
#include "scoring_league.h"

namespace lr::test {
namespace {

// Plays queued keys through BOWLSCFI and then checks the recorded screens and the tables read
// back. The whole script has to be queued before the call, because the procedure reads its keys
// until it returns. The fixture adds three bowlers, so Sam is record 2 and the deleted member
// record 3. Tests that post scores choose the night and member with night, then add the games and
// the acceptance with enter; the key presses after that answer notices and leave the first screen.
class Individual : public ScoringLeague {
 protected:
  Individual() {
    add_team("Pin Pals");
    add_bowler({.name = "Al Archer", .team = 1, .position = 1});
    sam = add_bowler({.name = "Sam Spare", .average = 170, .handicap = 27, .type = "S"});
    add_bowler({.name = "Gone Away", .deleted = true});
  }
  // The games typed, the totals accepted and Ok chosen.
  void enter(const std::vector<int>& g) {
    games(g);
    keys.push({Key::PgDn, Key::Enter});
  }
  double sam = 0;
};

const std::string kCheckLine = centred("Press ESC to correct any errors otherwise press PgDn");

// The missed game is posted as 153, nine tenths of Sam's 170, and counts in the series: 180 + 153
// + 200 = 533. It is left out of his games and average, and the low game is 180, not 153. The
// handicap of 27 is added for the two games bowled, so the handicap series is 533 + 54 = 587.
TEST_F(Individual, AMissedGameGetsTheAbsenteeScoreAndTheEntryCountsForNoTeam) {
  night(0, sam);
  enter({180, 0, 200});
  keys.push(Key::Esc);
  BOWLSCFI();

  const std::string first = picture_at(keys, 24, 0, centred("Enter information and press PgDn or ESC to exit"));
  EXPECT_EQ(picture_row(first, 1).substr(0, 44), "Quillmoor's Laneroll - Add Individual Scores");
  EXPECT_EQ(picture_row(first, 4), row_of({{20, "Games were played on: 26.12.15"}}));
  EXPECT_EQ(picture_row(first, 9), row_of({{20, "Type of game played: R"}}));
  EXPECT_EQ(picture_row(first, 11), row_of({{20, "R-regular games  A-averages nights"}}));
  EXPECT_EQ(picture_row(first, 15), rtrim(centred("Note this function should only be used to record scores ")));
  EXPECT_EQ(picture_row(first, 16), rtrim(centred("which would not used for team scores. For example, this ")));
  EXPECT_EQ(picture_row(first, 17), centred("can be used to record scores when an extra person bowls."));

  // The totals screen is picked out by its bottom line, which differs from the one shown while
  // games are being typed.
  const std::string grid = picture_at(keys, 24, 0, kCheckLine);
  EXPECT_EQ(picture_row(grid, 4), row_of({{20, "Individual Scores"}, {50, "Games played 26.12.15"}}));
  EXPECT_EQ(picture_row(grid, 6), row_of({{14, "|-------------Name------------|"}, {47, "|-HCP-|"},
                                          {55, "|----Scores----|"}}));
  EXPECT_EQ(picture_row(grid, 8), row_of({{9, "   2"}, {15, "Sam Spare"}, {48, "  27     180  153  200  533"}}));

  const auto scores = read_back("SCORES");
  ASSERT_EQ(scores.size(), 1u);
  // STNO and SPOSITION are 0 because the entry belongs to no team. SSTYPE2 is M for the missed
  // game beside R for the bowled ones, and SHCAP keeps the 27 Sam had that night although his own
  // record moves on to 26.
  expect_row(scores[0], {{"SDATE", night_date()}, {"SGTYPE", "R"}, {"SBNO", sam}, {"STNO", 0}, {"SSCORE1", 180},
                         {"SSCORE2", 153}, {"SSCORE3", 200}, {"SSTYPE1", "R"}, {"SSTYPE2", "M"},
                         {"SSTYPE3", "R"}, {"SHCAP", 27}, {"SPOSITION", 0}},
             "score record");
  EXPECT_TRUE(read_back("TSCORES").empty());
  // 170 x 30 + 380 over 32 games.
  expect_row(bowler(sam), {{"BAVG", 171.25}, {"BNGAMES", 32}, {"BHCAP", 26}, {"BLUDATE", night_date()},
                           {"BHIGAME", 200}, {"BHIGAMEH", 227}, {"BLOGAME", 180}, {"BLOGAMEH", 207},
                           {"BHISERIES", 533}, {"BHISERIESH", 587}, {"BLOSERIES", 533}, {"BLOSERIESH", 587}},
             "Sam");
  // Team 1 exists and has a member, so a high game still at 0 shows that individual scores do not
  // reach the team record.
  expect_row(team(1), {{"THIGAME", 0}}, "team");
}

// The same games as in the regular night give the same average, 171.25 over 32 games, and the same
// new handicap. The highs stay at 0 and the lows at 999 and 9999, so just the records are passed
// over.
TEST_F(Individual, AveragesNightChangesNoRecord) {
  night('A', sam);
  enter({180, 0, 200});
  keys.push(Key::Esc);
  BOWLSCFI();
  EXPECT_EQ(read_back("SCORES").at(0).str("SGTYPE"), "A");
  expect_row(bowler(sam), {{"BAVG", 171.25}, {"BNGAMES", 32}, {"BHCAP", 26}, {"BHIGAME", 0}, {"BHIGAMEH", 0},
                           {"BHISERIES", 0}, {"BLOGAME", 999}, {"BLOSERIES", 9999}, {"BLOSERIESH", 9999}},
             "Sam");
}

TEST_F(Individual, NoGameEnteredWritesNothing) {
  night(0, sam);
  enter({0, 0, 0});
  // Enter answers the notice that the input was ignored, and Esc then leaves the first screen.
  keys.push({Key::Enter, Key::Esc});
  BOWLSCFI();
  const int told = keys.find(24, 0, centred("Press Enter to continue ..."));
  // find gives a negative number when no picture matches, so this must stop the test before the
  // number is used as an index.
  ASSERT_GE(told, 0);
  EXPECT_NE(keys.screens()[static_cast<std::size_t>(told)].find("No scores were entered ... Input ignored"),
            std::string::npos);
  EXPECT_TRUE(read_back("SCORES").empty());
  expect_row(bowler(sam), {{"BNGAMES", 30}, {"BAVG", 170}}, "Sam");
}

TEST_F(Individual, CorrectedGamesAreTheOnesPosted) {
  night(0, sam);
  games({180, 0, 200});
  keys.push(Key::Esc);  // back to the games: the absent one shows 0 again
  keys.type("190");
  keys.push(Key::PgDn);
  keys.push({Key::PgDn, Key::Enter, Key::Esc});
  BOWLSCFI();
  // The search starts at the first totals screen, so it finds the return to the games and not
  // their first entry.
  const int back = keys.find(24, 0, centred("Enter game scores and press PgDn"), keys.find(24, 0, kCheckLine));
  ASSERT_GE(back, 0);
  // The second game's place is blank again: the absentee score 153 must not remain there as if it
  // had been typed.
  EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(back)], 8).substr(57), "180       200");
  expect_row(read_back("SCORES").at(0), {{"SSCORE1", 190}, {"SSCORE2", 153}, {"SSTYPE2", "M"}}, "score record");
}

// A blank number and one beyond the last both open the list, so those cases need keys in pick. The
// deleted member is refused without a list and needs none.
TEST_F(Individual, TheMemberComesFromTheListOrIsRefused) {
  const struct {
    const char* what;
    const char* number;   // "" leaves it blank: the list opens
    std::vector<Key> pick;
    const char* alert;    // nullptr: the games screen follows
  } cases[] = {
      {"picked from the list", "", {Key::Down, Key::Enter}, nullptr},
      {"nothing picked", "", {Key::Esc}, "Member not found ... please try again"},
      {"beyond the last", "99", {Key::Esc}, "Member not found ... please try again"},
      {"deleted", "3", {}, "Member has been deleted ... please try again"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case records into its own object, so a screen from an earlier case cannot satisfy the
    // checks.
    RecordingKeys k(s);
    k.push({Key::Enter, Key::Enter});
    k.type(c.number);
    k.push(Key::PgDn);
    for (Key key : c.pick) k.push(key);
    if (c.alert) {
      k.push({Key::Enter, Key::Esc});
    } else {
      // Three digits fill a game field and move on to the next, so the nine digits enter 180, 190
      // and 200 without Enter between them.
      k.type("180190200");
      k.push({Key::PgDn, Key::Right, Key::Enter, Key::Esc});  // Cancel
    }
    BOWLSCFI();
    s.tables().select("SCORES");
    if (c.alert) {
      bool told = false;
      for (const std::string& p : k.screens()) told = told || p.find(c.alert) != std::string::npos;
      EXPECT_TRUE(told);
      // The heading belongs to the games screen, so its absence shows that a refused member never
      // got that far.
      EXPECT_LT(k.find(6, 47, "|-HCP-|"), 0);
    } else {
      EXPECT_GE(k.find(8, 15, "Sam Spare"), 0);
    }
    // This holds for the accepted member too, because his entry ends with Cancel.
    EXPECT_EQ(s.tables().find("SCORES")->rec_count(), 0u);
  }
}

TEST_F(Individual, TheMemberListStartsOnTheCurrentMember) {
  // Sam (record 2) stands current, as after he was chosen last.
  s.tables().select("BOWLER").go_to(2);
  keys.push({Key::Enter, Key::Enter, Key::PgDn});  // no number: the list
  keys.push(Key::Enter);                           // the highlighted member
  keys.type("180190200");
  keys.push({Key::PgDn, Key::Right, Key::Enter, Key::Esc});  // Cancel
  BOWLSCFI();
  EXPECT_GE(keys.find(8, 15, "Sam Spare"), 0);
}

TEST_F(Individual, AnAwardIsLoggedAndTold) {
  night(0, sam);
  // 275 is 105 pins over the average of 170 and earns the award; 180 and 190 are 10 and 20 over
  // and earn none. The award keeps the average and the 30 games from before this night, and the
  // series 275 + 180 + 190 = 645.
  enter({275, 180, 190});
  keys.push({Key::Enter, Key::Esc});
  BOWLSCFI();
  bool told = false;
  for (const std::string& p : keys.screens())
    told = told || p.find("ABC/WIBC Awards have been detected.") != std::string::npos;
  EXPECT_TRUE(told);
  const auto awards = read_back("AWARDS");
  ASSERT_EQ(awards.size(), 1u);
  expect_row(awards[0], {{"ADATE", night_date()}, {"AGTYPE", "R"}, {"ABNO", sam}, {"ASCORE1", 275},
                         {"AAVG", 170}, {"AHCAP", 27}, {"AGAMES", 30}, {"ASERIES", 645},
                         {"AAWARD", "100 Pins over Average Game"}},
             "award");
}

}  // namespace
}  // namespace lr::test
