/*
 * Runs the team actions and the line-up they draw with scripted keys, and compares the screen and
 * the rows of TEAM with exact expectations. A test seeds the league, queues the keys and then
 * calls the action, which works on TEAM as the current table. That is why the fixture selects it,
 * and why tests that start a fresh league inside a loop select it again. Between them the tests
 * fix how a team lives: numbers follow the count of records, deletion only marks a record, and a
 * team with members cannot be deleted.
 */
#include <gtest/gtest.h>

#include "league.h"
#include "platform/core/text.h"
#include "members/teams.h"
#include "platform/table/workarea.h"
#include "league/settings.h"

namespace lr::test {
namespace {

class Teams : public League {
 protected:
  Teams() { select("TEAM"); }
  void pick(uint32_t n) {
    go_to("TEAM", n);
    keys.push(Key::Enter);
  }
};

TEST_F(Teams, AddedTeamGetsTheCountPlusOneEvenAfterADeletedTeam) {
  seed_teams(3);
  // true marks the record as deleted. It still counts, so the new team gets 4 + 1 = 5 and number 4
  // is not used twice.
  seed_team("Team 4", true);
  keys.type("the blue BOMBERS\r");
  keys.push({Key::PgDn, Key::Esc});
  BOWLTEMA();
  EXPECT_EQ(s.text(1, 0, 31), "Quillmoor's Laneroll - Add Team");
  EXPECT_EQ(s.text(5, 20, 25), "   Team Number:         5");
  EXPECT_EQ(s.text(7, 20, 32), "          Name: The blue BOMBERS");
  EXPECT_EQ(s.row(22), centred("Team has been added"));
  EXPECT_EQ(s.row(24), centred("Press Y to add another team or press Esc to exit"));
  EXPECT_GE(keys.find(24, 0, centred("Enter information and press PgDn to add or ESC to ignore")), 0);

  const auto rows = read_back("TEAM");
  ASSERT_EQ(rows.size(), 5u);
  const Row& t = rows[4];
  EXPECT_FALSE(t.deleted);
  EXPECT_EQ(t.num("TNO"), 5);
  EXPECT_EQ(t.str("TNAME"), "The blue BOMBERS");  // first letter only: no proper case
  EXPECT_EQ(as_date(t.f.at("TLUDATE")), Session::default_today());
  for (const char* f : {"TAVG", "THCAP", "TPTSQ1", "TPTSQ2", "TPTSQ3", "TPTSQ4", "TPTSYTD", "THIGAME",
                        "THIGAMEH", "THISERIES", "THISERIESH"})
    EXPECT_EQ(t.num(f), 0) << f;
  // 9999 in a lowest score stands for none yet; the list shows it as 0.
  for (const char* f : {"TLOGAME", "TLOGAMEH", "TLOSERIES", "TLOSERIESH"}) EXPECT_EQ(t.num(f), 9999) << f;
  EXPECT_TRUE(rows[3].deleted);
}

TEST_F(Teams, EscAddsNothing) {
  keys.type("gone");
  keys.push({Key::Esc, Key::Esc});
  BOWLTEMA();
  EXPECT_EQ(s.row(22), centred("Team has not been added"));
  EXPECT_TRUE(read_back("TEAM").empty());
}

TEST_F(Teams, RenamingKeepsTheDateAndMayLeaveTheNameBlank) {
  struct Case {
    std::vector<Key> keys;
    const char* stored;
    const char* result;
  };
  // One Del for each of the 30 columns read back below, though "Old Name" has only 8 characters:
  // the surplus must do nothing on an emptied field.
  std::vector<Key> blank(30, Key::Del);
  blank.push_back(Key::PgDn);
  // Typing overwrites: Z on the first letter turns "Old Name" into "Zld Name" instead of pushing
  // it right.
  const Case cases[] = {
      {blank, "", "Team has been changed"},
      {{key_of('Z'), Key::PgDn}, "Zld Name", "Team has been changed"},
      {{key_of('Z'), Key::Esc}, "Old Name", "Team has not been changed"},
      // The new name left with Enter, then Esc on the hidden stop.
      {{key_of('Z'), Key::Enter, Key::Esc}, "Old Name", "Team has not been changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    fresh_league();
    select("TEAM");
    seed_team("Old Name");
    s.tables().find("TEAM")->go_to(1);
    // A fixed date set by hand, so that a change stamping the record anew would show.
    s.tables().find("TEAM")->set_date("TLUDATE", *Date::from_ymd(2026, 9, 1));
    RecordingKeys k(s);
    k.push(Key::Enter);
    for (Key key : c.keys) k.push(key);
    k.push(Key::Esc);
    BOWLTEMC();
    // The first screen with this title is the form before any key of the case, so it shows the old
    // name each time.
    const int form = k.find(1, 0, "Quillmoor's Laneroll - Change Team");
    ASSERT_GE(form, 0);
    const std::string& shot = k.screens()[static_cast<std::size_t>(form)];
    EXPECT_EQ(picture_row(shot, 5).substr(20), "   Team Number:   1");
    EXPECT_EQ(picture_row(shot, 7).substr(20), "          Name: Old Name");
    EXPECT_EQ(picture_row(shot, 10).substr(10), " No members have been assigned");
    EXPECT_EQ(picture_row(shot, 24), centred("Enter information and press PgDn"));
    EXPECT_EQ(s.row(22), centred(c.result));
    EXPECT_EQ(rtrim(s.text(7, 36, 30)), c.stored) << "the form shows what is stored";
    const auto rows = read_back("TEAM");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].str("TNAME"), c.stored);
    EXPECT_EQ(as_date(rows[0].f.at("TLUDATE")), *Date::from_ymd(2026, 9, 1));
  }
}

TEST_F(Teams, TeamWithMembersOfAnyTypeIsNotDeleted) {
  for (const char* type : {"R", "S", "I"}) {
    SCOPED_TRACE(type);
    fresh_league();
    select("TEAM");
    seed_teams(2);
    // Only the team number ties a member to a team; the type, inactive included, makes no
    // difference.
    seed_member({.name = "Holds On", .type = type, .team = 2});
    RecordingKeys k(s);
    go_to("TEAM", 2);
    // No PgDn is queued: the refusal comes right after the pick, and the Esc answers the question
    // for another team.
    k.push({Key::Enter, Key::Esc});
    BOWLTEMD();
    // Both lines are 55 characters, centred as they stand.
    EXPECT_EQ(s.text(20, 12, 56), "The team selected still has members assigned to it.     ");
    EXPECT_EQ(s.text(21, 11, 57), " They must be reassigned before the team can be deleted. ");
    EXPECT_EQ(s.row(22), centred("Team has not been deleted"));
    EXPECT_EQ(s.row(24), centred("Press Y to delete another team or press Esc to exit"));
    EXPECT_EQ(s.text(10, 10, 13), "   1 Holds On");
    const auto rows = read_back("TEAM");
    EXPECT_FALSE(rows[1].deleted);
  }
}

TEST_F(Teams, DeletedTeamKeepsItsRecordAndLeavesThePicker) {
  seed_teams(4);
  pick(4);
  keys.push(Key::PgDn);
  keys.push(Key::Enter);  // yes, another: the picker again
  keys.push(Key::Esc);    // leave it
  BOWLTEMD();
  EXPECT_EQ(s.text(1, 23, 11), "Delete Team");
  const int confirm = keys.find(24, 0, centred("Press PgDn to delete team or ESC to leave alone"));
  ASSERT_GE(confirm, 0);
  const std::string& shot = keys.screens()[static_cast<std::size_t>(confirm)];
  EXPECT_EQ(picture_row(shot, 5).substr(20), "   Team Number:    4");
  EXPECT_EQ(picture_row(shot, 7).substr(20), "          Name: Team 4");
  // The second picker lists teams 1 to 3 only.
  const int picker = keys.find(1, 0, "Quillmoor's Laneroll - Find Team", confirm);
  ASSERT_GT(picker, confirm);
  const std::string& list = keys.screens()[static_cast<std::size_t>(picker)];
  EXPECT_NE(list.find("Team 3"), std::string::npos) << list;
  // The string is the whole screen, so this also fails if the deleted team's form shows through
  // the picker.
  EXPECT_EQ(list.find("Team 4"), std::string::npos) << list;
  EXPECT_EQ(picture_row(list, 24), centred("Select a team and press Enter or ESC to exit"));

  const auto rows = read_back("TEAM");
  ASSERT_EQ(rows.size(), 4u);
  // The record stays in place with its name, which keeps the count, and with it the next number,
  // from falling back.
  EXPECT_TRUE(rows[3].deleted);
  EXPECT_EQ(rows[3].str("TNAME"), "Team 4");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(rows[static_cast<std::size_t>(i)].deleted);
}

TEST_F(Teams, EscLeavesTheTeamAlone) {
  seed_teams(1);
  pick(1);
  keys.push({Key::Esc, Key::Esc});
  BOWLTEMD();
  EXPECT_EQ(s.row(22), centred("Team has not been deleted"));
  EXPECT_FALSE(read_back("TEAM")[0].deleted);
}

TEST_F(Teams, LineUpByPositionThenNumberFilledWithJohnDoe) {
  seed_teams(3);
  seed_member({.name = "Other Team", .team = 2, .position = 1});
  // Numbers run against the positions here: positions 0, 1 and 2 belong to members 4, 3 and 2, so
  // a list by number would come out reversed.
  seed_member({.name = "Pos Two", .team = 3, .position = 2, .average = 180.04, .handicap = 18});
  seed_member({.name = "Pos One", .team = 3, .position = 1, .average = 150.06, .handicap = 45});
  seed_member({.name = "Pos Zero", .team = 3, .position = 0, .average = 160, .handicap = 36});
  pick(3);
  keys.push(Key::Esc);
  BOWLTEML();
  EXPECT_EQ(s.row(9), "          |--------- Team Members ----------|     |-Average-|    |-Handicap-|");
  struct Line {
    const char* member;  // at column 10
    const char* average;  // at 53
    const char* handicap;  // at 68
  };
  // Three members on five places leave two for John Doe, who counts with 120 and 72: the averages
  // add up to 730.1, and 730.1 / 5 = 146.02 shows as 146.0, while 36 + 45 + 18 + 72 + 72 = 243.
  const Line lines[] = {
      {"   4 Pos Zero", "160.0", "  36"},
      {"   3 Pos One ", "150.1", "  45"},
      {"   2 Pos Two ", "180.0", "  18"},
      {"   0 John Doe", "120.0", "  72"},
      {"   0 John Doe", "120.0", "  72"},
      {"             ", "=====", "===="},
      // (160.0 + 150.1 + 180.0 + 120.0 + 120.0) / 5, and the sum of the handicaps
      {"             ", "146.0", " 243"},
  };
  for (int i = 0; i < 7; ++i) {
    const Line& l = lines[i];
    EXPECT_EQ(s.text(10 + i, 10, 13), l.member) << s.dump();
    EXPECT_EQ(s.text(10 + i, 53, 5), l.average) << "row " << 10 + i;
    EXPECT_EQ(s.text(10 + i, 68, 4), l.handicap) << "row " << 10 + i;
  }
  // The message about members without a place would stand here.
  EXPECT_EQ(s.row(17), "");
}

TEST_F(Teams, MoreMembersThanPlacesListsTheFirstFoundAndSaysSo) {
  TEAMMAXP(5);
  seed_teams(1);
  // The five places go to the first five records, numbers 1 to 5, and only then are these put in
  // order of position. Record 5 has position 1 and leads the list; P0 would lead it if the sorting
  // came before the cut.
  const double positions[] = {5, 4, 3, 2, 1, 0};  // the sixth, at position 0, is not found
  for (double p : positions)
    seed_member({.name = "P" + std::to_string(static_cast<int>(p)), .team = 1, .position = p, .average = 100});
  pick(1);
  keys.push(Key::Esc);
  BOWLTEML();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(s.text(10 + i, 10, 7), std::string("   ") + std::to_string(5 - i) + " P" + std::to_string(i + 1)) << s.dump();
  EXPECT_EQ(s.text(16, 53, 5), "100.0");
  EXPECT_EQ(s.row(17), centred("More than  5 members are assigned but are not listed"));
}

TEST_F(Teams, ListShowsStatisticsAndPoints) {
  seed_teams(1);
  WorkArea& t = s.tables().select("TEAM");
  t.go_to(1);
  t.set_num("THIGAME", 812);
  t.set_num("THIGAMEH", 950);
  t.set_num("THISERIES", 2301);
  t.set_num("THISERIESH", 2710);
  t.set_num("TLOGAME", 640);  // the other lows: none yet (9999)
  // The aggregate is a stored field of its own, set below to the sum 12.5 + 7 = 19.5.
  t.set_num("TPTSQ1", 12.5);
  t.set_num("TPTSQ2", 7);
  t.set_num("TPTSYTD", 19.5);
  seed_member({.name = "Solo", .team = 1, .position = 1, .average = 150, .handicap = 45});
  pick(1);
  keys.push(Key::Esc);
  BOWLTEML();
  EXPECT_EQ(s.text(1, 23, 9), "List Team");
  EXPECT_EQ(s.text(5, 20, 20), "   Team Number:    1");
  EXPECT_EQ(s.text(7, 20, 22), "          Name: Team 1");
  EXPECT_EQ(s.row(18), "  High Game:  812   High Series: 2301      Low Game:  640    Low Series:    0");
  EXPECT_EQ(s.row(19), "  with Hcap:  950     with Hcap: 2710     with Hcap:    0     with Hcap:    0");
  EXPECT_EQ(s.row(21), "  Points:  1Q:  12.50  2Q:   7.00  3Q:   0.00  4Q:   0.00  Aggregate:   19.50");
  EXPECT_EQ(s.row(24), centred("Press Y to list another team or press Esc to exit"));
}

TEST_F(Teams, OnlyALowestScoreOf9999ShowsAsZero) {
  seed_teams(1);
  WorkArea& t = s.tables().select("TEAM");
  t.go_to(1);
  // The highest fields hold their largest value; the lowest are still "none yet".
  for (const char* f : {"THIGAME", "THIGAMEH", "THISERIES", "THISERIESH"}) t.set_num(f, 9999);
  pick(1);
  keys.push(Key::Esc);
  BOWLTEML();
  EXPECT_EQ(s.row(18), "  High Game: 9999   High Series: 9999      Low Game:    0    Low Series:    0");
  EXPECT_EQ(s.row(19), "  with Hcap: 9999     with Hcap: 9999     with Hcap:    0     with Hcap:    0");
}

TEST_F(Teams, EmptyTableEndsEveryTeamAction) {
  // Adding is not in the list: it works on an empty table, where the other three have nothing to
  // pick.
  for (void (*action)() : {BOWLTEMC, BOWLTEMD, BOWLTEML}) {
    RecordingKeys k(s);
    k.push(Key::Enter);
    action();
    EXPECT_EQ(k.left(), 0u);
    const int at = k.find(24, 0, centred("Press Enter to continue ..."));
    ASSERT_GE(at, 0);
    EXPECT_NE(k.screens()[static_cast<std::size_t>(at)].find("The database is empty."), std::string::npos);
  }
}

TEST_F(Teams, LineUpSelectsTheCallersTableAgain) {
  seed_teams(1);
  seed_member({.name = "Solo", .team = 1});
  WorkArea& teams = s.tables().select("TEAM");
  EXPECT_TRUE(BOWLTELM(1));
  // Drawing the line-up reads BOWLER, so the former table has to be selected again; comparing
  // addresses shows that it is the same work area.
  EXPECT_EQ(&s.tables().current(), &teams);
  // No member has team 2, so the result is false and a line of text takes the place of the list.
  EXPECT_FALSE(BOWLTELM(2));
  EXPECT_EQ(s.row(10), "           No members have been assigned");
}

}  // namespace
}  // namespace lr::test
