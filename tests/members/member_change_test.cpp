/*
 * Runs the change screen, BOWLMEMC, from typed keys: Enter in the picker takes the current record,
 * the form opens on the name, and PgDn accepts or Esc gives up. Fields are written to the record
 * as the cursor leaves them, so giving up has to put the old values back, and several tests
 * compare the table before and after for that reason. read_back and close_all close the tables; a
 * test that goes on opens BOWLER and TEAM again and selects BOWLER.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "league.h"
#include "members/members.h"
#include "league/settings.h"

namespace lr::test {
namespace {

class ChangeMember : public League {
 protected:
  ChangeMember() {
    // Teams are numbered by record, so the order matters: 1 to 3 are live and the deleted one
    // comes out as 4.
    seed_teams(3);
    seed_team("Folded", true);  // team 4
  }
  void downs(int n) {
    for (int i = 0; i < n; ++i) keys.push(Key::Down);
  }
  // Picks member n (the picker starts on the current record).
  void pick(uint32_t n) {
    go_to("BOWLER", n);
    keys.push(Key::Enter);
  }
  // Presses of Down from the name field, where the form opens; the position is one past the team.
  // A field already left with Enter has to be taken off the count.
  static constexpr int kToType = 11, kToAverage = 12, kToTeam = 14;
};

TEST_F(ChangeMember, ShowsTheRecordWithItsNumberAndTeamName) {
  seed_member({.name = "One"});
  seed_member({.name = "Bob Smith", .team = 2, .position = 3, .start_avg = 155.5, .last_hcap = 40});
  pick(2);
  keys.push({Key::Esc, Key::Esc});
  BOWLMEMC();
  // The change is given up below and the form ends with it, so its rows are read from the recorded
  // screen.
  const int form = keys.find(1, 0, "Quillmoor's Laneroll - Member Change");
  ASSERT_GE(form, 0);
  const std::string& shot = keys.screens()[static_cast<std::size_t>(form)];
  EXPECT_EQ(picture_row(shot, 3), std::string(20, ' ') + " Member Number:   2");
  EXPECT_EQ(picture_row(shot, 5), std::string(20, ' ') + "          Name: Bob Smith");
  EXPECT_EQ(picture_row(shot, 16).substr(19), "Last Year's Avg: 155.5    Last Year's Handicap:   40");
  EXPECT_EQ(picture_row(shot, 18).substr(20), "   Team Number:    2     Team 2");
  EXPECT_EQ(picture_row(shot, 19).substr(20), "      Position: 3");
  EXPECT_EQ(picture_row(shot, 24), centred("Change information shown and press PgDn"));
  EXPECT_EQ(s.row(22), centred("Member Information has not been changed"));
}

TEST_F(ChangeMember, NameIsStoredAsTypedWithOnlyItsFirstLetterCapital) {
  seed_member({.name = "Old Name"});
  pick(1);
  // More presses than the old name has letters, so nothing of it is left behind the new one.
  for (int i = 0; i < 30; ++i) keys.push(Key::Del);
  keys.type("mary mcdonald-o'neil\r");
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMC();
  EXPECT_EQ(s.row(22), centred("Member Information has been changed"));
  const auto rows = read_back("BOWLER");
  // Capitals inside the name are not put in here, unlike on the add screen, which makes
  // McDonald-O'Neil of the same typing.
  EXPECT_EQ(rows[0].str("BNAME"), "Mary mcdonald-o'neil");
}

TEST_F(ChangeMember, RegularMemberMadeSpareOrInactiveLeavesTheTeam) {
  for (const char* type : {"i", "s"}) {
    SCOPED_TRACE(type);
    fresh_league();
    seed_teams(3);
    seed_member({.name = "Al", .team = 2, .position = 1});
    RecordingKeys k(s);
    go_to("BOWLER", 1);
    k.push(Key::Enter);
    for (int i = 0; i < kToType; ++i) k.push(Key::Down);
    k.type(type);
    k.push({Key::PgDn, Key::Esc});
    BOWLMEMC();
    EXPECT_EQ(s.text(18, 36, 4), "    ");
    EXPECT_EQ(s.text(19, 36, 1), " ");
    EXPECT_EQ(s.text(18, 45, 16), "No Team Assigned");
    const auto rows = read_back("BOWLER");
    EXPECT_EQ(rows[0].str("BTYPE"), type == std::string("i") ? "I" : "S");
    EXPECT_EQ(rows[0].num("BTEAMNO"), 0);
    // The position goes with the team here; the add screen keeps the one typed for a spare.
    EXPECT_EQ(rows[0].num("BPOSITION"), 0);
    EXPECT_EQ(as_date(rows[0].f.at("BLUDATE")), Session::default_today());
  }
}

TEST_F(ChangeMember, TeamIsCheckedOnlyWhenItDiffersFromTheMembersTeam) {
  // Member 1 is on team 4, deleted since: keeping it is not checked.
  seed_member({.name = "Stays", .team = 4});
  pick(1);
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMC();
  // -1 means that no recorded screen waited at an alert.
  EXPECT_EQ(keys.find(24, 0, centred("Press Enter to continue ...")), -1);
  EXPECT_EQ(s.row(22), centred("Member Information has been changed"));
  EXPECT_EQ(read_back("BOWLER")[0].num("BTEAMNO"), 4);
}

// Two kinds of undoing meet here. The refusal puts back only the team and leaves the edited name
// on the form; Esc afterwards must still restore the name as well. The copy it restores from
// therefore has to date from before the first attempt, or "Xo" would be stored.
TEST_F(ChangeMember, RefusedTeamGoesBackAndEscStillPutsTheCopyBack) {
  for (const RefusedTeam& c : kRefusedTeams) {
    SCOPED_TRACE(c.team);
    fresh_league();
    seed_teams(3);
    seed_team("Folded", true);
    seed_member({.name = "Jo", .team = 3, .position = 2});
    RecordingKeys k(s);
    go_to("BOWLER", 1);
    k.push(Key::Enter);
    k.type("X");  // the name edited: "Xo"
    for (int i = 0; i < kToTeam; ++i) k.push(Key::Down);
    k.type(c.team);
    k.push({Key::Enter, Key::PgDn, Key::Enter});  // team, accept, the alert
    k.push({Key::Esc, Key::Esc});                 // the form again: Esc, then no other
    BOWLMEMC();
    const int at_alert = k.find(24, 0, centred("Press Enter to continue ..."));
    ASSERT_GE(at_alert, 0);
    const std::string& shot = k.screens()[static_cast<std::size_t>(at_alert)];
    EXPECT_NE(shot.find(c.alert), std::string::npos) << shot;
    EXPECT_EQ(picture_row(shot, 18).substr(45), c.place);
    // The form read again shows the member's own team and its name.
    const int again = k.find(18, 36, "   3     Team 3", at_alert + 1);
    // The screen straight after the alert already shows team 3 again, so the refused number is
    // never offered for a second try.
    EXPECT_EQ(again, at_alert + 1);
    EXPECT_EQ(picture_row(k.screens()[static_cast<std::size_t>(again)], 5).substr(36), "Xo");

    EXPECT_EQ(s.row(22), centred("Member Information has not been changed"));
    const auto rows = read_back("BOWLER");
    EXPECT_EQ(rows[0].str("BNAME"), "Jo");
    EXPECT_EQ(rows[0].num("BTEAMNO"), 3);
    EXPECT_EQ(rows[0].num("BPOSITION"), 2);
  }
}

TEST_F(ChangeMember, RefusedTeamCorrectedOnTheFormReadAgainIsStoredWithTheOtherEdits) {
  seed_member({.name = "Jo", .team = 3, .position = 2});
  pick(1);
  keys.type("X");  // the name edited: "Xo"
  downs(kToTeam);
  keys.type("9");
  keys.push({Key::Enter, Key::PgDn, Key::Enter});  // team, accept, the alert
  // The form read again starts at the name, so the whole way down to the team is repeated.
  downs(kToTeam);
  keys.type("1");
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMC();
  EXPECT_EQ(s.text(18, 45, 6), "Team 1");
  EXPECT_EQ(s.row(22), centred("Member Information has been changed"));
  const auto rows = read_back("BOWLER");
  // The name was typed before the refusal and not touched since, so the second PgDn has to accept
  // it along with the team.
  EXPECT_EQ(rows[0].str("BNAME"), "Xo");
  EXPECT_EQ(rows[0].num("BTEAMNO"), 1);
  EXPECT_EQ(rows[0].num("BPOSITION"), 2);
  EXPECT_EQ(as_date(rows[0].f.at("BLUDATE")), Session::default_today());
}

TEST_F(ChangeMember, MovingToAnotherLiveTeamShowsItsName) {
  seed_member({.name = "Jo", .team = 3});
  pick(1);
  downs(kToTeam);
  keys.type("1\r");
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMC();
  EXPECT_EQ(s.text(18, 45, 6), "Team 1");
  EXPECT_EQ(read_back("BOWLER")[0].num("BTEAMNO"), 1);
}

TEST_F(ChangeMember, EscPutsEveryFieldBack) {
  seed_member({.name = "Jo", .team = 3, .position = 2, .start_avg = 160, .last_hcap = 36});
  const auto before = read_back("BOWLER");
  // read_back closed the tables, and BOWLMEMC needs both open with BOWLER current.
  s.tables().use("BOWLER");
  s.tables().use("TEAM");
  select("BOWLER");
  pick(1);
  keys.type("Zed\r1 Elm\r");  // name and street, both left (so written)
  // Name and street were left with Enter, so 12 - 2 = 10 steps remain to the average.
  downs(kToAverage - 2);
  keys.type("0\r");           // average cleared
  keys.type("\r1\r5");        // team 1, position 5
  keys.push(Key::Esc);        // on the hold field
  keys.push(Key::Esc);
  BOWLMEMC();
  EXPECT_EQ(s.row(22), centred("Member Information has not been changed"));
  const auto after = read_back("BOWLER");
  ASSERT_EQ(after.size(), 1u);
  // The whole field map is compared, so a changed date stamp or a handicap cleared along with the
  // average would also show.
  EXPECT_EQ(after[0].f, before[0].f);
}

TEST_F(ChangeMember, EscOnADamagedRecordWritesNothing) {
  seed_member({.name = "Jo", .team = 3, .position = 2, .average = 171.25, .start_avg = 160, .last_hcap = 36});
  // BAVG of record 1 holds bytes no number reads from (they read as 0).
  s.tables().close_all();
  {
    WorkArea& b = s.tables().use("BOWLER");
    // A DBF file starts with 32 bytes of its own and 32 for each field, then the end mark, and
    // each record starts with its deleted mark. With two fields that would be 32 * 3 + 1 + 1 = 98,
    // the offset of the first field of record 1.
    uint32_t at = 32 * (static_cast<uint32_t>(b.field_count()) + 1) + 1 + 1;  // header, its end mark, deleted mark
    // Fields count from 1; the widths of those before BAVG lead from the first field to it.
    for (int i = 1; i < b.field_pos("BAVG"); ++i) at += b.field(i).width;
    const int width = b.field(b.field_pos("BAVG")).width;
    // The width is taken out first because b is not to be used once its table is closed. The file
    // is then changed behind the table's back, which needs it closed.
    s.tables().close_all();
    // Opened for reading as well as writing, since out alone would empty the file.
    std::fstream f(dir.path() / "BOWLER.DBF", std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(at);
    f.write(std::string(static_cast<std::size_t>(width), '#').c_str(), width);
  }
  // Bytes are compared and not rows: the damaged number reads as 0, so a row would look the same
  // after a real 0 had been written over it.
  const std::string before = file_bytes(dir.path() / "BOWLER.DBF");
  s.tables().use("BOWLER");
  s.tables().use("TEAM");
  select("BOWLER");
  struct Case {
    const char* typed;  // before Esc
  };
  // Esc is tried with nothing typed, with two fields typed and left, and with one typed but not
  // yet left.
  for (const Case c : {Case{""}, Case{"Zed\r1 Elm\r"}, Case{"Zed"}}) {
    SCOPED_TRACE(c.typed);
    pick(1);
    keys.type(c.typed);
    keys.push(Key::Esc);
    keys.push(Key::Esc);
    BOWLMEMC();
    // The form shows the record as it stands again.
    EXPECT_EQ(s.text(5, 36, 4), "Jo  ");
    EXPECT_EQ(s.text(6, 36, 4), "    ");
    s.tables().close_all();
    EXPECT_EQ(file_bytes(dir.path() / "BOWLER.DBF"), before);
    s.tables().use("BOWLER");
    s.tables().use("TEAM");
    select("BOWLER");
  }
}

// The program can end while the form is open (Esc on the message of a
// terminal grown too small): edits already written to the record were never
// accepted and must not stay.
TEST_F(ChangeMember, ProgramEndingInTheFormPutsEveryFieldBack) {
  seed_member({.name = "Jo", .team = 3, .position = 2, .start_avg = 160, .last_hcap = 36});
  const auto before = read_back("BOWLER");
  s.tables().use("BOWLER");
  s.tables().use("TEAM");
  select("BOWLER");
  pick(1);
  keys.type("Zed\r1 Elm\r");  // name and street, both left (so written); then the run ends
  // The keys run out while the form waits, and the exception passes out through BOWLMEMC. The
  // fields must therefore be put back on that way out, without an Esc ever being read.
  EXPECT_THROW(BOWLMEMC(), ScriptExhausted);
  const auto after = read_back("BOWLER");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].f, before[0].f);
}

// A missing handicap is worked out from the average only below 21 games: 180 gives (200 - 180) *
// 0.9 = 18 at 20 games, while at 21 the 0 stays. Clearing the average clears the handicap at
// either side of that limit, and a handicap already there stays as long as its average does.
TEST_F(ChangeMember, LastYearsHandicapAroundTwentyOneGames) {
  struct Case {
    double games;
    double start_avg, last_hcap;  // stored before
    const char* average;          // typed into the average field ("" leaves it)
    double stored;
  };
  const Case cases[] = {
      {20, 0, 0, "180\r", 18},   // fewer than 21 games: worked out
      {21, 0, 0, "180\r", 0},    // 21 games: the zero is kept
      {30, 0, 0, "180\r", 0},
      {0, 180, 0, "\r", 18},     // already there without a handicap
      {30, 180, 25, "0\r", 0},   // average cleared: handicap cleared
      {5, 180, 25, "0\r", 0},
      {5, 180, 25, "\r", 25},    // both there: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.games << " games, " << c.start_avg << "/" << c.last_hcap << " typed "
                                    << c.average);
    fresh_league();
    seed_member({.name = "Vi", .games = c.games, .start_avg = c.start_avg, .last_hcap = c.last_hcap});
    RecordingKeys k(s);
    go_to("BOWLER", 1);
    k.push(Key::Enter);
    for (int i = 0; i < kToAverage; ++i) k.push(Key::Down);
    k.type(c.average);
    k.push({Key::PgDn, Key::Esc});
    BOWLMEMC();
    // The field is four wide with the number to the right, and a zero shows as blanks. The two
    // spaces are right because each stored value that is not 0 has two digits.
    const std::string shown = c.stored == 0 ? "    " : "  " + std::to_string(static_cast<int>(c.stored));
    EXPECT_EQ(s.text(16, 67, 4), shown);
    EXPECT_EQ(read_back("BOWLER")[0].num("BLYRHCAP"), c.stored);
  }
}

TEST_F(ChangeMember, PositionIsLimitedToThePlayersPerTeam) {
  // The fixture allows 5 players, which would let the 5 typed below through.
  TEAMMAXP(4);
  seed_member({.name = "Vi", .team = 1, .position = 1});
  pick(1);
  downs(kToTeam + 1);
  keys.type("5");  // refused: the cursor stays
  keys.push(Key::Esc);
  keys.push(Key::Esc);
  BOWLMEMC();
  EXPECT_GE(keys.find(0, 60, "Range: 0 - 4"), 0);
  EXPECT_EQ(read_back("BOWLER")[0].num("BPOSITION"), 1);
}

TEST_F(ChangeMember, EmptyTableEndsTheChange) {
  // Only teams were seeded, so BOWLER has no record to pick.
  keys.push(Key::Enter);  // the alert
  BOWLMEMC();
  // The one Enter was used by the alert. Had the procedure gone on to a picker or a form, it would
  // have waited for a key that the script does not have.
  EXPECT_EQ(keys.left(), 0u);
  const int at = keys.find(24, 0, centred("Press Enter to continue ..."));
  ASSERT_GE(at, 0);
  EXPECT_NE(keys.screens()[static_cast<std::size_t>(at)].find("The database is empty."), std::string::npos);
}

}  // namespace
}  // namespace lr::test
