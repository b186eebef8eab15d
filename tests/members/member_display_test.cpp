/*
 * Drives the list and delete actions for members with scripted keys and compares the resulting
 * screen and the stored rows with exact expectations. The keys are queued before an action is
 * called, and the action reads them until one of them ends it. The last screen then stays in s for
 * the checks, while screens that were replaced on the way are looked up with keys.find. Two
 * deletion tests also compare the stored rows from before and after the action.
 */
#include <gtest/gtest.h>

#include "league.h"
#include "members/members.h"
#include "platform/table/workarea.h"
#include "league/settings.h"

namespace lr::test {
namespace {

class MemberDisplay : public League {
 protected:
  // The picker opens with its bar on the current record, so moving BOWLER to record n first makes
  // a single Enter choose member n.
  void pick(uint32_t n) {
    go_to("BOWLER", n);
    keys.push(Key::Enter);
  }
};

TEST_F(MemberDisplay, ListShowsParticularsAndStatisticsInPlace) {
  seed_teams(2);
  // 163.96 shows rounding at work: one decimal gives 164.0, where cutting would give 163.9. Last
  // year's 155.5 and 40 differ from the current figures, so a mix-up of the two would show.
  seed_member({.name = "Bob Smith", .team = 2, .position = 3, .average = 163.96, .handicap = 28,
               .games = 27, .start_avg = 155.5, .last_hcap = 40});
  WorkArea& b = s.tables().select("BOWLER");
  b.go_to(1);
  b.set_str("BSTREET", "12 Main St");
  b.set_str("BCITYPROV", "Springfield");
  b.set_str("BPOSTALCD", "K1A 0B1");
  b.set_num("BHAREACD", 613);
  b.set_num("BHPHONE", 5551234);
  // No area code is set for this number, so its line must show blanks where the home line has 613,
  // with 555 in the same column.
  b.set_num("BWPHONE", 5550000);
  b.set_num("BWEXT", 12);
  b.set_str("BABCWIBCNO", "AB1234567");
  b.set_num("BHIGAME", 245);
  b.set_num("BHIGAMEH", 273);
  b.set_num("BLOGAME", 120);
  b.set_num("BHISERIES", 640);
  pick(1);
  keys.push(Key::Esc);
  BOWLMEML();

  struct Place {
    int row, col;
    std::string text;
  };
  const Place places[] = {
      {1, 0, "Quillmoor's Laneroll - List Member"},
      {3, 30, " Member Number:    1"},
      {5, 5, "          Name: Bob Smith  "},
      {6, 5, "Street Address: 12 Main St "},
      {7, 3, "City, Prov/State: Springfield "},
      {8, 4, "Postal/Zip Code: K1A 0B1   "},
      {10, 5, "    Home Phone: 613 555-1234 "},
      {11, 5, "    Work Phone:     555-0000    12 "},
      {13, 4, "ABC/WIBC Number: AB1234567 "},
      {14, 5, "           Sex: M "},
      {15, 5, "Type of bowler: Regular "},
      {16, 4, "Last Year's Avg:  155.5 "},
      {17, 5, "  and Handicap:   40 "},
      {18, 5, "          Team:    2  Team 2  "},
      {19, 5, "      Position:    3 "},
      // The average to one decimal; no low series yet: blanks.
      {5, 50, "       Average:  164.0"},
      {6, 50, "      Handicap:   28 "},
      {7, 50, "   Total Games:   27 "},
      {9, 50, "  Highest Game:  245 "},
      {10, 50, " with Handicap:  273 "},
      {12, 50, "   Lowest Game:  120 "},
      {13, 50, " with Handicap:      "},
      {15, 50, "Highest Series:  640 "},
      {16, 50, " with Handicap:      "},
      {18, 50, " Lowest Series:      "},
      {19, 50, " with Handicap:      "},
  };
  for (const Place& p : places)
    EXPECT_EQ(s.text(p.row, p.col, static_cast<int>(p.text.size())), p.text) << p.row << "," << p.col << "\n"
                                                                              << s.dump();
  EXPECT_EQ(s.row(24), centred("Press Y to list another member or press Esc to exit"));
  EXPECT_FALSE(s.screen().cursor_visible());
}

TEST_F(MemberDisplay, TypeCodesInWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"R", "Regular"}, {"S", "Spare"}, {"I", "Inactive"}, {"X", "Unknown"}, {" ", "Unknown"}};
  // Record n holds cases[n - 1], since seeding follows the order of the array and record numbers
  // start at 1.
  for (const auto& [code, word] : cases) seed_member({.name = code, .type = code});
  for (uint32_t n = 1; n <= std::size(cases); ++n) {
    pick(n);
    keys.push(Key::Esc);
    BOWLMEML();
    std::string word = cases[n - 1].second;
    // Nine characters take in the blanks behind the word: "Spare" is compared with four of them,
    // so the end of a longer word left standing would fail.
    word.resize(9, ' ');
    EXPECT_EQ(s.text(15, 21, 9), word) << cases[n - 1].first;
  }
}

TEST_F(MemberDisplay, NextPickStartsOnTheMemberChosenLast) {
  for (const char* n : {"Ann", "Ben", "Cy"}) seed_member({.name = n});
  go_to("BOWLER", 1);
  keys.push({Key::Down, Key::Enter});  // Ben
  keys.push(Key::Enter);               // yes, another
  keys.push(Key::Enter);               // the bar is still on Ben
  keys.push(Key::Esc);
  BOWLMEML();
  EXPECT_EQ(s.text(5, 21, 4), "Ben ");
  const int picker = keys.find(1, 0, "Quillmoor's Laneroll - Find Member");
  // find gives a negative number when no recorded screen matches, so the test must stop here
  // before the result becomes an index.
  ASSERT_GE(picker, 0);
  EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(picker)], 24),
            centred("Select a member and press Enter or ESC to exit"));
}

TEST_F(MemberDisplay, DeleteMakesTheMemberInactiveAndKeepsEverythingElse) {
  seed_team("Team 1");
  // Thirty characters from column 27 reach column 56, past the start of the right column at 50.
  // The 17 of "Team not assigned" cover only part of them.
  seed_team("The Longest Team Name Possible");
  seed_member({.name = "Stays"});
  seed_member({.name = "Retiring Member", .team = 2, .position = 4, .average = 150, .handicap = 45, .games = 9});
  WorkArea& b = s.tables().select("BOWLER");
  b.go_to(2);
  b.set_date("BLUDATE", *Date::from_ymd(2026, 10, 1));
  const auto before = read_back("BOWLER");
  s.tables().use("BOWLER");
  s.tables().use("TEAM");
  select("BOWLER");
  pick(2);
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMD();

  EXPECT_EQ(s.text(1, 23, 13), "Delete Member");
  EXPECT_EQ(s.text(15, 5, 25), "Type of bowler: Inactive ");
  // No tail of the longer old name shows through, and the right column
  // beside it stays whole.
  EXPECT_EQ(s.text(18, 5, 45), "          Team:       Team not assigned      ");
  EXPECT_EQ(s.text(18, 50, 20), " Lowest Series:     ");
  EXPECT_EQ(s.text(19, 5, 21), "      Position:      ");
  EXPECT_EQ(s.row(22), centred("Member has been marked as inactive"));
  EXPECT_EQ(s.row(24), centred("Press Y to delete another member or press Esc to exit"));
  EXPECT_GE(keys.find(24, 0, centred("Press PgDn to delete or ESC to leave alone")), 0);

  auto after = read_back("BOWLER");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].f, before[0].f);
  // Deleting a member rewrites three fields and leaves the record unmarked, so it keeps its number
  // and still counts.
  EXPECT_EQ(after[1].str("BTYPE"), "I");
  EXPECT_EQ(after[1].num("BTEAMNO"), 0);
  EXPECT_EQ(after[1].num("BPOSITION"), 0);
  EXPECT_FALSE(after[1].deleted);
  // Nothing else: the statistics and the date of the last change stay.
  for (const char* f : {"BTYPE", "BTEAMNO", "BPOSITION"}) after[1].f.erase(f);
  // With the three changed fields taken out of both maps, the comparison covers all other fields
  // without naming them.
  auto expected = before[1].f;
  for (const char* f : {"BTYPE", "BTEAMNO", "BPOSITION"}) expected.erase(f);
  EXPECT_EQ(after[1].f, expected);
}

TEST_F(MemberDisplay, EscOnDeleteLeavesTheMemberAlone) {
  seed_teams(1);
  seed_member({.name = "Kept", .team = 1, .position = 1});
  const auto before = read_back("BOWLER");
  s.tables().use("BOWLER");
  s.tables().use("TEAM");
  select("BOWLER");
  pick(1);
  // The first Esc refuses the deletion, the second answers the question for another member.
  keys.push({Key::Esc, Key::Esc});
  BOWLMEMD();
  EXPECT_EQ(s.row(22), centred("Member has not been deleted"));
  EXPECT_EQ(s.row(15).substr(21, 7), "Regular");
  EXPECT_EQ(read_back("BOWLER")[0].f, before[0].f);
}

TEST_F(MemberDisplay, RetiredMemberKeepsNumberAndTheNextGetsTheCountPlusOne) {
  for (int i = 1; i <= 5; ++i) seed_member({.name = "M" + std::to_string(i)});
  pick(3);
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMD();
  // Add the next member.
  keys.type("new\r");
  for (int i = 0; i < 10; ++i) keys.push(Key::Down);
  keys.type("mr");
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMA();
  // Five records, the inactive one included, plus one.
  EXPECT_EQ(s.text(3, 35, 10), "         6");
  // Member 3 is still there to list.
  pick(3);
  keys.push(Key::Esc);
  BOWLMEML();
  EXPECT_EQ(s.row(3), std::string(30, ' ') + " Member Number:    3");
  EXPECT_EQ(s.row(15).substr(21, 8), "Inactive");
  const auto rows = read_back("BOWLER");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[5].num("BNO"), 6);
}

TEST_F(MemberDisplay, EmptyTableEndsTheListAndTheDelete) {
  for (void (*action)() : {BOWLMEML, BOWLMEMD}) {
    RecordingKeys k(s);
    k.push(Key::Enter);
    action();
    // No key left means the action waited for the Enter at its message instead of returning at
    // once.
    EXPECT_EQ(k.left(), 0u);
    EXPECT_GE(k.find(24, 0, centred("Press Enter to continue ...")), 0);
  }
}

}  // namespace
}  // namespace lr::test
