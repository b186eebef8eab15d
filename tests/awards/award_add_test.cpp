/*
 * Drives `BOWLAWFA` from queued keys and checks the recorded screens and the award rows read back
 * from disk. Each test seeds the scores it needs, queues the whole run of keys, down to the Esc
 * that declines another award, and only then calls the procedure. Tests that loop over cases give
 * each case its own recorder and reopen the tables between passes, so that neither screens nor
 * awards carry over.
 */
#include <gtest/gtest.h>

#include "awards/awards.h"
#include "awards_league.h"
#include "db/tables.h"
#include "league/settings.h"

namespace lr::test {
namespace {

// The fixture makes this the proposed date, so most tests accept it without typing. Screens show
// it as 26.10.06 and the award row holds 20261006.
const Date kNight = *Date::from_ymd(2026, 10, 6);

// Members are numbered in the order they are seeded: Ann Smith 1, Bea Jones 2, Cy Brown 3. Keys
// typed into the pick list and the expected ABNO values depend on that order.
class AddAward : public AwardsLeague {
 protected:
  AddAward() {
    seed_member("Ann Smith");
    seed_member("Bea Jones");
    seed_member("Cy Brown");
    DFLTDATE(kNight);
  }
  // The first screen: a member number and the date proposed, accepted.
  void first_screen(const std::string& member) {
    keys.type(member);
    keys.push({Key::Enter, Key::PgDn});
  }
};

// The average is worked back from the night's handicap as 200 - handicap / 0.9, to one decimal.
// Entering the handicap field then replaces the night's handicap with one calculated from the
// average, and leaving the form earlier keeps the night's.
TEST_F(AddAward, AverageComesFromTheNightsHandicapAndTheHandicapFieldFollowsTheAverage) {
  struct Case {
    const char* name;
    double night_handicap;
    // At average 158.9 the calculation gives about 37, the same as the night's handicap. A minimum
    // of 40 lifts only the calculated one, so a logged 40 or 37 tells which was used.
    double minimum;                  // HCAPMIN: tells the night's handicap from CALC_HCP's
    std::vector<Key> second_screen;  // after the award text
    const char* average_shown;       // in its field when the form opens
    double average, handicap;        // logged
  };
  // In the last case the typed 180 gives a handicap of (200 - 180) * 0.9 = 18. The screen still
  // shows 158.9 because it is the one recorded when the form opened, before the typing.
  const Case cases[] = {
      // 200 - 36 / 0.9 = 160.0; entering the handicap gives CALC_HCP(160.0).
      {"through every field", 36, 0, {Key::Enter, Key::Enter, Key::Enter, Key::PgDn}, "160.0", 160, 36},
      // 200 - 37 / 0.9 = 158.888...: 158.9.
      {"handicap field entered", 37, 40, {Key::Enter, Key::Enter, Key::PgDn}, "158.9", 158.9, 40},
      {"form ended before the handicap", 37, 40, {Key::PgDn}, "158.9", 158.9, 37},
      {"average typed, then the handicap", 37, 0,
       {Key::Enter, key_of('1'), key_of('8'), key_of('0'), Key::Enter, Key::Enter, Key::PgDn}, "158.9", 180, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HCAPMIN(c.minimum);
    seed_score({.date = kNight, .member = 2, .games = {201, 179, 245}, .handicap = c.night_handicap, .type = "Q"});
    RecordingKeys k(s);
    k.type("2");
    k.push({Key::Enter, Key::PgDn});
    k.type("7-10 Split");
    for (Key key : c.second_screen) k.push(key);
    k.push(Key::Esc);  // no other award
    BOWLAWFA();
    const int form = k.find(24, 0, centred("Enter information and press PgDn to add or ESC to ignore"));
    // `find` gives the index of a recorded screen, negative when none matches, so this must hold
    // before the index is used below.
    ASSERT_GE(form, 0);
    EXPECT_EQ(row_of(k.screens()[static_cast<std::size_t>(form)], 9).substr(50), "       Average:  " + std::string(c.average_shown));
    EXPECT_EQ(s.row(22), centred("Award has been added"));
    const auto rows = awards_on_disk();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(award_num(rows[0], "ABNO"), 2);
    EXPECT_EQ(award_num(rows[0], "AAVG"), c.average);
    EXPECT_EQ(award_num(rows[0], "AHCAP"), c.handicap);
    // 201 + 179 + 245 = 625. The series with handicap adds the logged handicap three times: 625 +
    // 3 * 36 = 733 in the first case.
    EXPECT_EQ(award_num(rows[0], "ASERIES"), 625);
    EXPECT_EQ(award_num(rows[0], "ASERIESH"), 625 + 3 * c.handicap);
    EXPECT_EQ(award_num(rows[0], "AGAMES"), 0);
    EXPECT_EQ(rows[0].fields[0], "20261006");
    EXPECT_EQ(rows[0].fields[1], "Q");
    EXPECT_EQ(rows[0].fields[11].substr(0, 11), "7-10 Split ");
    // Start again for the next case.
    s.tables().close_all();
    // The tables are closed before their files are made anew. An award left from this pass would
    // break the next pass's count of one row.
    CRAWARDDB();
    CRSCDB();
    reopen();
  }
}

// A handicap of 18 gives 200 - 18 / 0.9 = 180.0, so the average series is 540. The games 245, 180
// and 171 stand 65, 0 and -9 pins from the average, and their total of 596 is 56 over.
TEST_F(AddAward, SecondScreenShowsTheNightAndTheMember) {
  seed_score({.date = kNight, .member = 1, .games = {245, 180, 171}, .handicap = 18});  // 180.0
  first_screen("1");
  keys.push(Key::Esc);  // the second screen
  keys.push(Key::Esc);
  BOWLAWFA();
  const std::string shot = picture_at(24, 0, centred("Enter information and press PgDn to add or ESC to ignore"));
  ASSERT_FALSE(shot.empty());
  EXPECT_EQ(row_of(shot, 1).substr(0, 32), "Quillmoor's Laneroll - Add Award");
  EXPECT_EQ(row_of(shot, 5).substr(5, 32), " Member Number:    1     Award:");
  EXPECT_EQ(row_of(shot, 8).substr(5, 25), "          Name: Ann Smith");
  EXPECT_EQ(row_of(shot, 8).substr(50), "   Date Bowled: 26.10.06");
  EXPECT_EQ(row_of(shot, 10).substr(50), "Average Series:  540.0");
  EXPECT_EQ(row_of(shot, 13).substr(50), "  Type of Game: Regular");
  EXPECT_EQ(row_of(shot, 16).substr(5), "   Game Scores:   245  180  171" + std::string(14, ' ') + "  Series Total:   596");
  EXPECT_EQ(row_of(shot, 17).substr(5), " Pins Over Avg:    65    0   -9" + std::string(14, ' ') + " Pins Over Avg:    56");
  EXPECT_EQ(s.row(22), centred("Award has not been added"));
  EXPECT_TRUE(awards_on_disk().empty());
}

// With four records seeded, 0 and 5 lie outside the table and 4 is deleted, so these bring up the
// list. Numbers 3 and 1 are live and go on to the score lookup, which finds no games.
TEST_F(AddAward, NumberOfNoLiveMemberBringsUpTheMemberPickList) {
  seed_member("Gone", true);  // member 4, deleted
  struct Case {
    const char* typed;
    bool pick_list;
  } cases[] = {{"0", true}, {"5", true}, {"4", true}, {"3", false}, {"1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RecordingKeys k(s);
    k.type(c.typed);
    k.push({Key::Enter, Key::PgDn});
    if (c.pick_list) k.push(Key::Esc);  // nobody picked: Add ends
    else k.push({Key::Enter, Key::Esc});  // the "no games" alert, then no other
    BOWLAWFA();
    EXPECT_EQ(k.find(1, 0, "Quillmoor's Laneroll - Find Member") >= 0, c.pick_list);
    // No key may be left over: the two paths take different keys, so a leftover shows that the
    // procedure ended early.
    EXPECT_EQ(k.left(), 0u);
  }
}

// The list opens on member 1, so two Downs reach member 3, the only one with a score that night.
TEST_F(AddAward, MemberPickedFromTheListIsTheOneTheAwardIsFor) {
  seed_score({.date = kNight, .member = 3, .handicap = 10});
  first_screen("0");
  keys.push({Key::Down, Key::Down, Key::Enter});  // Cy Brown
  keys.push({Key::PgDn, Key::Esc});
  BOWLAWFA();
  const auto rows = awards_on_disk();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(award_num(rows[0], "ABNO"), 3);
}

// Both members have scores, so a list that opened on member 1 would add an award for the wrong
// member instead of failing to add one.
TEST_F(AddAward, MemberListStartsOnTheMemberLastChosen) {
  seed_score({.date = kNight, .member = 1});
  seed_score({.date = kNight, .member = 3, .position = 2});
  struct Case {
    const char* second_number;  // typed on the second pass
    double member;              // Enter at once in the list it brings up
  } cases[] = {{"0", 3}, {"9", 3}};  // a number past the end moves nothing either
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second_number);
    RecordingKeys k(s);
    k.type("0");
    k.push({Key::Enter, Key::PgDn});
    k.push({Key::Down, Key::Down, Key::Enter});  // Cy Brown
    k.push({Key::PgDn, Key::Enter});             // added; another
    k.type(c.second_number);
    // In order: leave the number, accept the first screen, take the list's current row, add the
    // award, decline another.
    k.push({Key::Enter, Key::PgDn, Key::Enter, Key::PgDn, Key::Esc});
    BOWLAWFA();
    const auto rows = awards_on_disk();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(award_num(rows[0], "ABNO"), 3);
    EXPECT_EQ(award_num(rows[1], "ABNO"), c.member);
    s.tables().close_all();
    // Only the awards are made anew; the scores serve both cases.
    CRAWARDDB();
    reopen();
  }
}

// The two cases differ in whether anyone bowled that night. When others did, the alert also names
// the member; when nobody did, it gives only the date.
TEST_F(AddAward, NightsWithoutTheMembersGamesAreToldAndNothingIsAdded) {
  seed_score({.date = kNight, .member = 1});
  seed_score({.date = kNight, .member = 3, .position = 2});
  struct Case {
    const char* member;
    const char* date;
    Date day;
    const char* alert;
  } cases[] = {
      {"2", "261006", kNight, "No games were recorded"},  // others bowled that night
      {"2", "261013", *Date::from_ymd(2026, 10, 13), "No games were recorded for 26.10.13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    RecordingKeys k(s);
    k.type(c.member);
    k.push(Key::Enter);
    k.type(c.date);  // fills the date
    k.push({Key::PgDn, Key::Enter, Key::Esc});
    BOWLAWFA();
    const int at = k.find(24, 0, centred("Press Enter to continue ..."));
    ASSERT_GE(at, 0);
    const std::string& shot = k.screens()[static_cast<std::size_t>(at)];
    EXPECT_NE(shot.find(c.alert), std::string::npos) << shot;
    if (std::string(c.date) == "261006") {
      EXPECT_NE(shot.find("for Bea Jones"), std::string::npos) << shot;
      EXPECT_NE(shot.find("on 26.10.06"), std::string::npos) << shot;
    }
    // The prompt for another award must come after the alert, so being told of missing games
    // returns to the loop and does not end the procedure.
    EXPECT_EQ(k.find(24, 0, centred("Press Y to add another award or Esc to exit")) > at, true);
    EXPECT_EQ(DFLTDATE(), c.day);  // the date entered is the next one proposed
    EXPECT_TRUE(awards_on_disk().empty());
    reopen();
  }
}

// The scores are on 13 October only, while the fixture proposes the 6th. The second pass types no
// date, so its award can be added only if the 13th was kept.
TEST_F(AddAward, DateIsKeptFromOneAwardToTheNextAndTheMemberStartsAtZero) {
  seed_score({.date = *Date::from_ymd(2026, 10, 13), .member = 1});
  seed_score({.date = *Date::from_ymd(2026, 10, 13), .member = 2, .position = 2});
  keys.type("1");
  keys.push(Key::Enter);
  keys.type("261013");
  keys.push({Key::PgDn, Key::PgDn, Key::Enter});  // added; another
  keys.type("2");
  keys.push({Key::Enter, Key::PgDn, Key::PgDn, Key::Esc});
  BOWLAWFA();
  // The last argument is the screen to start searching from, which skips the opening of the first
  // pass.
  const int second = keys.find(24, 0, centred("Enter information and press PgDn or ESC to exit"), 3);
  ASSERT_GE(second, 0);
  const auto rows = awards_on_disk();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].fields[0], "20261013");
  EXPECT_EQ(award_num(rows[1], "ABNO"), 2);
}

TEST_F(AddAward, GamesCountOfAThousandIsRefused) {
  seed_score({.date = kNight, .member = 1});
  first_screen("1");
  // These leave the award text, the average and the handicap in turn.
  keys.push({Key::Enter, Key::Enter, Key::Enter});  // onto the games count
  keys.type("1000");                                // fills it: refused
  keys.push({Key::Esc, Key::Esc});
  BOWLAWFA();
  EXPECT_GE(keys.find(0, 60, "Range: 0 - 999"), 0);
  EXPECT_EQ(s.row(22), centred("Award has not been added"));
  EXPECT_TRUE(awards_on_disk().empty());
}

// A single Esc is queued, and `left()` at zero shows that it was read.
TEST_F(AddAward, EscOnTheFirstScreenLeaves) {
  keys.push(Key::Esc);
  BOWLAWFA();
  EXPECT_EQ(keys.left(), 0u);
  EXPECT_TRUE(awards_on_disk().empty());
}

}  // namespace
}  // namespace lr::test
