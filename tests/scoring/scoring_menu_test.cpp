// The Scoring Functions menu.
#include <gtest/gtest.h>

#include "scoring/scoring_procs.h"
#include "scoring_league.h"

namespace lr::test {
namespace {

// Every test starts with the store closed, so whatever is open during the run was opened by
// BOWLSCFM. A test that needs records first has to open the tables, add them and close again
// before calling the menu.
class ScoringMenu : public ScoringLeague {
 protected:
  ScoringMenu() { s.tables().close_all(); }  // the menu opens its own tables
};

TEST_F(ScoringMenu, ItemsInTheirBoxAndEnterAtOnceLeaves) {
  keys.push(Key::Enter);
  BOWLSCFM();
  // One picture is kept for each wait, so a size of 1 shows that the single Enter ended the menu.
  ASSERT_EQ(keys.screens().size(), 1u);
  const std::string& shot = keys.screens()[0];
  EXPECT_EQ(picture_row(shot, 1).substr(0, 40), "Quillmoor's Laneroll - Scoring Functions");
  // The box's corners are CP437 line characters at columns 27 and 51. Its top is row 6 and its
  // bottom row 13, which leaves rows 7 to 12 for the six items.
  EXPECT_EQ(picture_row(shot, 6).substr(27, 1), "\xDA");
  EXPECT_EQ(picture_row(shot, 6).substr(51, 1), "\xBF");
  EXPECT_EQ(picture_row(shot, 13).substr(27, 1), "\xC0");
  const char* items[] = {"Add Scores", "Individual Scores", "List Scores", "Ranking Point Scoring",
                         "Manual Point Scoring", "Quit"};
  for (int i = 0; i < 6; ++i) {
    std::string text = items[i];
    // Padding to 21 characters makes the comparison cover the blanks after a short item too:
    // columns 29 to 49 must hold the item and nothing else.
    text.resize(21, ' ');
    EXPECT_EQ(picture_row(shot, 7 + i).substr(29, 21), text);
  }
  EXPECT_EQ(picture_row(shot, 24), centred("Return to the Main Menu"));
  // Left: every table closed, the screen cleared.
  for (const char* t : {"BOWLER", "TEAM", "SCORES", "TSCORES", "AWARDS"}) EXPECT_EQ(s.tables().find(t), nullptr) << t;
  EXPECT_EQ(s.dump(), std::string(25, '\n'));
}

TEST_F(ScoringMenu, EveryItemHasItsMessage) {
  const char* messages[] = {"Add Team Scores for a Given Night",
                            "Add Scores for Extras which are not used for Team Scores",
                            "List Team Scores for a Given Night",
                            "Assess team points automatically using the ranking method.",
                            "Assess or edit team points manually."};
  keys.push(Key::Home);
  for (int i = 1; i < 5; ++i) keys.push(Key::Down);
  keys.push(Key::Esc);
  BOWLSCFM();
  // Six waits: the menu as it opens, then one after Home and one after each of the four Downs.
  // Picture 0 still shows Quit's message, which is why item i is looked up in picture i + 1.
  ASSERT_EQ(keys.screens().size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(i + 1)], 24), centred(messages[i]));
}

TEST_F(ScoringMenu, ActionsRunWithTheTablesOpenAndTheBarComesBackToThem) {
  // List Scores and Individual Scores, each left at once with Esc.
  keys.type("l");
  keys.push(Key::Esc);  // List Scores' first screen
  keys.type("i");
  keys.push(Key::Esc);  // Individual Scores' first screen
  keys.push(Key::Esc);  // the menu
  BOWLSCFM();
  // The search starts at picture 1 because picture 0 is the menu's own first appearance, which
  // would match at once and prove nothing about a return.
  const int again = keys.find(1, 0, "Quillmoor's Laneroll - Scoring Functions", 1);
  ASSERT_GE(again, 1);
  EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(again)], 24),
            centred("List Team Scores for a Given Night"));
  // Searched from the start and then required to lie after `again`, so an individual scores screen
  // shown too early fails the test.
  const int individual = keys.find(1, 0, "Quillmoor's Laneroll - Add Individual Scores");
  ASSERT_GT(individual, again);
  const int last = keys.find(1, 0, "Quillmoor's Laneroll - Scoring Functions", individual);
  ASSERT_GT(last, individual);
  EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(last)], 24),
            centred("Add Scores for Extras which are not used for Team Scores"));
}

TEST_F(ScoringMenu, AddScoresPostsANightThroughTheMenu) {
  open_scoring_tables();
  // The first record of an empty table is number 1, which is what the bowler's `team = 1` and the
  // 1 given to night() refer to.
  add_team("Pin Pals");
  add_bowler({.name = "Al Archer", .team = 1, .position = 1});
  s.tables().close_all();
  keys.type("a");
  night(0, 1);
  keys.push(Key::PgDn);
  games({150, 160, 170});
  accept_and_record();
  keys.push({Key::Esc, Key::Esc});
  BOWLSCFM();
  const auto scores = read_back("SCORES");
  ASSERT_EQ(scores.size(), 4u);
  EXPECT_EQ(scores[0].num("SBNO"), 1);
  EXPECT_EQ(read_back("TSCORES").size(), 1u);
}

}  // namespace
}  // namespace lr::test
