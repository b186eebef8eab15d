// Change, Delete, List and the award pick list.
#include <gtest/gtest.h>

#include "awards/awards.h"
#include "awards_league.h"

namespace lr::test {
namespace {

// Ann Smith becomes record 1 of BOWLER and Bea Jones record 2, so a seeded award's member 2 is
// Bea.
class KeepAwards : public AwardsLeague {
 protected:
  KeepAwards() {
    seed_member("Ann Smith");
    seed_member("Bea Jones");
  }
};

// The awards are seeded so that award 1 belongs to member 2 and award 2 to member 1. A list that
// took the award's own record number for the member's would show the names the wrong way round.
TEST_F(KeepAwards, PickListShowsTheMembersNameThroughTheAwardAndLeavesTheChoiceCurrent) {
  seed_award({.member = 2, .text = "High Game"});
  seed_award({.member = 1, .text = "Triplicate"});
  // Down moves to the second award, which leaves AWARDS on record 2 and BOWLER on that award's
  // member, record 1.
  keys.push({Key::Down, Key::Enter});
  EXPECT_TRUE(BOWLAWFF());
  const std::string shot = picture_at(24, 0, centred("Select an award and press Enter or ESC to exit"));
  ASSERT_FALSE(shot.empty());
  EXPECT_NE(row_of(shot, 8).find("Bea Jones"), std::string::npos) << shot;
  EXPECT_NE(row_of(shot, 8).find("High Game"), std::string::npos) << shot;
  EXPECT_NE(row_of(shot, 9).find("Ann Smith"), std::string::npos) << shot;
  EXPECT_EQ(s.tables().find("AWARDS")->recno(), 2u);
  EXPECT_EQ(s.tables().find("BOWLER")->recno(), 1u);
}

TEST_F(KeepAwards, ListShowsTheAverageSeriesAndPinsOverAverage) {
  // The fraction of the average is dropped before it is used: 3 x 180 = 540, not 541.2. The games
  // 245, 170 and 181 are then 65, -10 and 1 over 180, and the series 596 is 56 over 540.
  seed_award({.type = 'T', .member = 2, .games = {245, 170, 181}, .average = 180.4, .handicap = 17,
              .count = 57, .text = "300 Game"});
  keys.push({Key::Enter, Key::Esc});
  BOWLAWFL();
  const std::string shot = picture_at(24, 0, centred("Press Y to list another award or Esc to exit"));
  ASSERT_FALSE(shot.empty()) << s.dump();
  EXPECT_EQ(row_of(shot, 1).substr(0, 33), "Quillmoor's Laneroll - List Award");
  EXPECT_EQ(row_of(shot, 5).substr(5, 40), " Member Number:    2     Award: 300 Game");
  EXPECT_EQ(row_of(shot, 8).substr(5, 25), "          Name: Bea Jones");
  EXPECT_EQ(row_of(shot, 9).substr(5, 35), "Street Address: 12 Bea Jones Street");
  EXPECT_EQ(row_of(shot, 14).substr(5, 17), "           Sex: F");
  const struct {
    int row;
    const char* text;
  } right[] = {
      {8, "   Date Bowled: 26.10.06"}, {9, "       Average:  180.4"}, {10, "Average Series:  540.0"},
      {11, "      Handicap:   17"},     {12, "   No of Games:   57"},   {13, "  Type of Game: Tournament"},
      {16, "  Series Total:   596"},    {17, " Pins Over Avg:    56"},
  };
  // Taking the row from column 50 to its end also catches stray text after a value.
  for (const auto& r : right) EXPECT_EQ(row_of(shot, r.row).substr(50), r.text);
  EXPECT_EQ(row_of(shot, 16).substr(5, 31), "   Game Scores:   245  170  181");
  EXPECT_EQ(row_of(shot, 17).substr(5, 31), " Pins Over Avg:    65  -10    1");
}

TEST_F(KeepAwards, ChangingTheHandicapMovesTheSeriesWithHandicapAndEscPutsEverythingBack) {
  seed_award({.member = 1, .games = {150, 160, 170}, .average = 160, .handicap = 20, .text = "Old text"});
  const auto before = awards_on_disk();
  reopen();
  // Award text, average, then the handicap: entering it proposes CALC_HCP(160) = 36.
  keys.push({Key::Enter, Key::Enter, Key::Enter});
  // Typed over the proposed 36, which is 90 percent of the 40 pins between the average 160 and the
  // mark 200.
  keys.type("30");
  keys.push({Key::Enter, Key::PgDn});
  keys.push(Key::Enter);  // change another
  keys.push(Key::Enter);  // the same award
  keys.type("New text");
  keys.push({Key::Enter, Key::Enter, Key::Enter});
  keys.type("99");
  // The first Esc gives up the second change, so neither the new text nor the 99 may reach the
  // file.
  keys.push({Key::Enter, Key::Esc, Key::Esc});
  BOWLAWFC();
  EXPECT_GE(keys.find(11, 66, "  36"), 0);  // what entering the handicap field put there
  // Row 22 has been overwritten by the second change's message by now, so the first one is looked
  // for among the screens kept from earlier waits.
  EXPECT_GE(keys.find(22, 0, centred("Award Information has been changed")), 0);
  EXPECT_EQ(s.row(22), centred("Award Information has not been changed"));
  const auto after = awards_on_disk();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(award_num(after[0], "AHCAP"), 30);
  // Three games with 10 pins more handicap each (30 instead of 20) add 30 to the series.
  EXPECT_EQ(award_num(after[0], "ASERIESH"), award_num(before[0], "ASERIESH") + 30);
  // Everything else as it was before either change.
  AwardRow expected = before[0];
  // The indexes count from 0. Copying the two fields that may differ lets one comparison cover the
  // rest of the record and its deleted mark.
  expected.fields[7] = after[0].fields[7];    // AHCAP
  expected.fields[10] = after[0].fields[10];  // ASERIESH
  EXPECT_EQ(after[0], expected);
}

TEST_F(KeepAwards, EscOnTheChangeScreenLeavesEveryFieldAsItWas) {
  seed_award({.member = 1, .average = 150.5, .handicap = 20, .text = "Old text"});
  const auto before = awards_on_disk();
  // awards_on_disk has closed every table, and the form is to find them open as the menu has them.
  reopen();
  keys.push(Key::Enter);
  keys.type("Other");
  keys.push(Key::Enter);
  keys.type("201");
  keys.push({Key::Enter, Key::Enter});  // the handicap: ADJHCAP changes it
  // This goes into the games count, the field after the handicap, so the text, the average and the
  // count have all been typed over before Esc.
  keys.type("12");
  keys.push({Key::Enter, Key::Esc, Key::Esc});
  BOWLAWFC();
  EXPECT_EQ(s.row(22), centred("Award Information has not been changed"));
  EXPECT_EQ(awards_on_disk(), before);
}

TEST_F(KeepAwards, GamesCountOfAThousandIsRefusedOnChange) {
  seed_award({.member = 1, .count = 12});
  // The first Enter picks the award; the other three pass the text, the average and the handicap
  // to reach the games count.
  keys.push({Key::Enter, Key::Enter, Key::Enter, Key::Enter});
  keys.type("1000");
  keys.push({Key::PgDn});  // still refused: the form stays in the field
  keys.push({Key::Esc, Key::Esc});
  BOWLAWFC();
  EXPECT_GE(keys.find(0, 60, "Range: 0 - 999"), 0);
  const auto rows = awards_on_disk();
  EXPECT_EQ(award_num(rows[0], "AGAMES"), 12);
}

TEST_F(KeepAwards, DeleteMarksTheAwardAndThePickListNoLongerOffersIt) {
  seed_award({.member = 1, .text = "First"});
  seed_award({.member = 2, .text = "Second"});
  keys.push({Key::Enter, Key::Esc});  // pick the first; Esc leaves it alone
  keys.push(Key::Enter);              // another
  keys.push({Key::Enter, Key::PgDn});  // pick the first; delete
  keys.push(Key::Enter);              // another
  keys.push({Key::Esc});              // the list: nothing chosen
  BOWLAWFD();
  EXPECT_GE(keys.find(22, 0, centred("Award has not been deleted")), 0);
  EXPECT_GE(keys.find(22, 0, centred("Award has been deleted")), 0);
  // The search starts at the screen that reported the deletion, so it finds the pick list drawn
  // after it and not one of the earlier lists, which still offered the award.
  const int last_list = keys.find(1, 0, "Quillmoor's Laneroll - Find Award",
                                  keys.find(22, 0, centred("Award has been deleted")));
  ASSERT_GE(last_list, 0);
  const std::string& shot = keys.screens()[static_cast<std::size_t>(last_list)];
  EXPECT_EQ(shot.find("First"), std::string::npos) << shot;
  EXPECT_NE(shot.find("Second"), std::string::npos) << shot;
  const auto rows = awards_on_disk();
  // Deleting only marks the record: both are still in the file and keep their numbers.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].deleted);
  EXPECT_FALSE(rows[1].deleted);
}

TEST_F(KeepAwards, EmptyAwardsTableIsToldAndTheProcedureLeaves) {
  keys.push(Key::Enter);  // the alert
  BOWLAWFL();
  EXPECT_GE(keys.find(24, 0, centred("Press Enter to continue ...")), 0);
  // No key left over shows that the alert really waited for the Enter.
  EXPECT_EQ(keys.left(), 0u);
}

}  // namespace
}  // namespace lr::test

namespace lr::test {
namespace {

TEST_F(KeepAwards, MenuOpensItsTablesWithTheDateIndexAndClosesThemWhenLeft) {
  // The fixture has these tables open already; closing them makes the menu open its own.
  s.tables().close_all();
  keys.push(Key::Esc);
  BOWLAWFM();
  const std::string shot = picture_at(1, 0, "Quillmoor's Laneroll - Awards Functions");
  ASSERT_FALSE(shot.empty());
  const char* items[] = {"Add Award    ", "Change Award ", "Delete Award ", "List Award   ", "Quit         "};
  // The items stand on rows 8 to 12, each padded to 13 columns, so the blanks are compared too.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(row_of(shot, 8 + i).substr(35, 13), items[i]);
  EXPECT_EQ(row_of(shot, 24), centred("Return to the Main Menu"));
  EXPECT_EQ(s.tables().find("AWARDS"), nullptr);
  EXPECT_EQ(s.tables().find("SCORES"), nullptr);
}

}  // namespace
}  // namespace lr::test
