/*
 * Runs the add screen, BOWLMEMA, from typed keys. A test queues the whole conversation first,
 * calls the procedure, and then looks at three things: the screen as it was left (s), the screens
 * recorded on the way (keys.find and keys.screens), and the BOWLER file read back from disk.
 * Reading back closes the tables, so a test that goes round again calls fresh_league first. The
 * closing Esc in most scripts answers the question whether to add another member.
 */
#include <gtest/gtest.h>

#include <string>

#include "league.h"
#include "members/members.h"
#include "league/settings.h"

namespace lr::test {
namespace {

class AddMember : public League {
 protected:
  // From the name field to the sex field without typing.
  void down_to_sex() {
    // Callers have already typed a name and left it with Enter, so the count starts from there.
    for (int i = 0; i < 10; ++i) keys.push(Key::Down);
  }
};

TEST_F(AddMember, FirstMemberIsNumberOneAndEveryFieldIsStored) {
  seed_teams(2);
  // A field the text does not fill is left with Enter; a full one moves on.
  keys.type("mary mcdonald-o'neil\r12 main st\rspringfield\rk1a 0b1\r");
  keys.type("6135551234\r\r\r");  // home area and number; no work phone
  keys.type("ab1234567");         // ABC/WIBC number
  keys.type("fr");                // sex and type
  keys.type("180\r\r2\r1");       // last year's average, no handicap, team 2, position 1
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMA();

  EXPECT_EQ(s.text(1, 0, 33), "Quillmoor's Laneroll - Add Member");
  EXPECT_EQ(s.text(3, 20, 25), " Member Number:         1");
  // The 36 columns are 16 for the label and 20 for the name, which comes back with capitals inside
  // McDonald and O'Neil although it was typed in small letters.
  EXPECT_EQ(s.text(5, 20, 36 + 20 - 20), "          Name: Mary McDonald-O'Neil");
  EXPECT_EQ(s.text(7, 18, 18), "City, Prov/State: ");
  EXPECT_EQ(s.text(10, 20, 28), "    Home Phone: 613 555-1234");
  EXPECT_EQ(s.text(15, 45, 34), "(R-regular, S-spare or I-inactive)");
  EXPECT_EQ(s.text(16, 45, 26), "Last Year's Handicap:   18");  // 20 pins at 90 percent
  EXPECT_EQ(s.text(18, 45, 6), "Team 2");
  EXPECT_EQ(s.row(22), centred("Member has been added"));
  EXPECT_EQ(s.row(24), centred("Press Y to add another member or Esc to exit"));
  // Row 24 holds the closing question by now, so the form's own prompt has to be looked for among
  // the recorded screens. find gives the index of a screen, or -1 when none matches.
  EXPECT_GE(keys.find(24, 0, centred("Enter information and press PgDn to add or ESC to ignore")), 0);

  const auto rows = read_back("BOWLER");
  ASSERT_EQ(rows.size(), 1u);
  const Row& m = rows[0];
  EXPECT_EQ(m.num("BNO"), 1);
  EXPECT_EQ(m.str("BNAME"), "Mary McDonald-O'Neil");
  EXPECT_EQ(m.str("BSTREET"), "12 Main St");
  EXPECT_EQ(m.str("BCITYPROV"), "Springfield");
  EXPECT_EQ(m.str("BPOSTALCD"), "K1A 0B1");
  EXPECT_EQ(m.num("BHAREACD"), 613);
  EXPECT_EQ(m.num("BHPHONE"), 5551234);
  EXPECT_EQ(m.num("BWAREACD"), 0);
  EXPECT_EQ(m.str("BABCWIBCNO"), "AB1234567");
  EXPECT_EQ(m.str("BSEX"), "F");
  EXPECT_EQ(m.str("BTYPE"), "R");
  EXPECT_EQ(m.num("BSTARTAVG"), 180);
  EXPECT_EQ(m.num("BLYRHCAP"), 18);
  EXPECT_EQ(m.num("BTEAMNO"), 2);
  EXPECT_EQ(m.num("BPOSITION"), 1);
  EXPECT_EQ(as_date(m.f.at("BLUDATE")), Session::default_today());
  for (const char* f : {"BAVG", "BHCAP", "BNGAMES", "BHIGAME", "BHIGAMEH", "BHISERIES", "BHISERIESH"})
    EXPECT_EQ(m.num(f), 0) << f;
  // The lows start high instead of at 0 like the fields above, because no game could come in below
  // a 0.
  EXPECT_EQ(m.num("BLOGAME"), 999);
  EXPECT_EQ(m.num("BLOGAMEH"), 999);
  EXPECT_EQ(m.num("BLOSERIES"), 9999);
  EXPECT_EQ(m.num("BLOSERIESH"), 9999);
}

TEST_F(AddMember, NumberFollowsTheLastRecordWhateverItsType) {
  // The third of the five is inactive; it still counts, so the new member gets number 6.
  for (int i = 1; i <= 5; ++i) seed_member({.name = "M" + std::to_string(i), .type = i == 3 ? "I" : "R"});
  keys.type("sixth\r");
  down_to_sex();
  keys.type("mr");
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMA();
  EXPECT_EQ(s.text(3, 20, 25), " Member Number:         6");
  const auto rows = read_back("BOWLER");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[5].num("BNO"), 6);
  EXPECT_EQ(rows[5].str("BNAME"), "Sixth");
  EXPECT_EQ(rows[2].str("BTYPE"), "I");
}

TEST_F(AddMember, SpareOrInactiveMemberIsOnNoTeamButKeepsThePosition) {
  for (const char* type : {"s", "i"}) {
    // The team typed below must be a live one, so that its removal comes from the member's type
    // and not from a refused number.
    seed_teams(4);
    keys.type("pat\r");
    down_to_sex();
    keys.type("m");
    keys.type(type);
    keys.type("\r\r4\r2");  // team 4, position 2
    keys.push({Key::PgDn, Key::Esc});
    BOWLMEMA();
    EXPECT_EQ(s.text(18, 36, 4), "    ") << type;  // the team number blanked
    // The width is 35: 16 letters of text and 19 blanks, which show that nothing longer is left
    // behind it.
    EXPECT_EQ(s.text(18, 45, 38 - 3), "No Team Assigned" + std::string(19, ' ')) << type;
    const auto rows = read_back("BOWLER");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].num("BTEAMNO"), 0) << type;
    EXPECT_EQ(rows[0].num("BPOSITION"), 2) << type;
    // read_back has closed the tables, and the next type needs an empty BOWLER again for its
    // single row.
    fresh_league();
  }
}

TEST_F(AddMember, UnknownOrDeletedTeamIsRefusedUntilCorrected) {
  for (const RefusedTeam& c : kRefusedTeams) {
    SCOPED_TRACE(c.team);
    fresh_league();
    seed_teams(3);
    seed_team("Gone", true);
    // A recorder for this case alone, so that the searches below do not find the alert of an
    // earlier one.
    RecordingKeys k(s);
    k.type("lee\r");
    for (int i = 0; i < 10; ++i) k.push(Key::Down);
    k.type("mr\r\r");
    k.type(c.team);
    // Enter leaves the team field and PgDn submits the form; the refusal comes as an alert that
    // waits for a key of its own.
    k.push({Key::Enter, Key::PgDn});
    k.push(Key::Enter);  // the alert
    // The form again, as entered: the team corrected to 2.
    for (int i = 0; i < 14; ++i) k.push(Key::Down);
    // The other entries are not typed again: the form comes back filled in, and the stored name
    // below proves that they were kept.
    k.type("2\r");
    k.push({Key::PgDn, Key::Esc});
    BOWLMEMA();

    const int at_alert = k.find(24, 0, centred("Press Enter to continue ..."));
    ASSERT_GE(at_alert, 0);
    // The alert is gone from the final screen, so its text and the words beside the team are read
    // from the screen recorded while it waited.
    const std::string& shot = k.screens()[static_cast<std::size_t>(at_alert)];
    EXPECT_NE(shot.find(c.alert), std::string::npos) << shot;
    EXPECT_EQ(picture_row(shot, 18).substr(45), c.place);
    // Back in the form: the failure told and the text still beside the team.
    const int again = k.find(22, 0, centred("Member has not been added"), at_alert);
    // The search starts at the alert's own screen. Asking for a later index rules out both that
    // screen and the -1 of no match.
    ASSERT_GT(again, at_alert);
    EXPECT_EQ(picture_row(k.screens()[static_cast<std::size_t>(again)], 5).substr(36), "Lee");

    EXPECT_EQ(s.text(18, 45, 6), "Team 2");
    EXPECT_EQ(s.row(22), centred("Member has been added"));
    const auto rows = read_back("BOWLER");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].num("BTEAMNO"), 2);
    EXPECT_EQ(rows[0].str("BNAME"), "Lee");
  }
}

TEST_F(AddMember, PgDnWithoutSexAndTypeRaisesBothAlertsAndWritesNothing) {
  keys.type("kim\r");
  keys.push(Key::PgDn);
  // One PgDn sets off both checks: the second alert follows the first without a return to the form
  // in between.
  keys.push({Key::Enter, Key::Enter});  // the two alerts
  keys.push({Key::Esc, Key::Esc});      // leave the form, then the question
  BOWLMEMA();

  const int sex = keys.find(24, 0, centred("Press Enter to continue ..."));
  ASSERT_GE(sex, 0);
  EXPECT_NE(keys.screens()[static_cast<std::size_t>(sex)].find("The member's sex was not entered."),
            std::string::npos);
  const int type = keys.find(24, 0, centred("Press Enter to continue ..."), sex + 1);
  // Exactly one screen later, so nothing else waited for a key between the two alerts.
  ASSERT_EQ(type, sex + 1);
  EXPECT_NE(keys.screens()[static_cast<std::size_t>(type)].find("The Type of Bowler must be entered."),
            std::string::npos);
  EXPECT_EQ(s.row(22), centred("Member has not been added"));
  EXPECT_TRUE(read_back("BOWLER").empty());
}

TEST_F(AddMember, SexAndTypeFieldsRefuseOtherLetters) {
  keys.type("kim\r");
  down_to_sex();
  // The accepted m fills its one-letter field and moves the cursor on, so the next two letters go
  // to the type.
  keys.type("xm");   // x is refused, the cursor stays
  keys.type("qs");   // likewise for the type
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMA();
  const auto rows = read_back("BOWLER");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].str("BSEX"), "M");
  EXPECT_EQ(rows[0].str("BTYPE"), "S");
}

TEST_F(AddMember, LastYearsHandicapIsWorkedOutOnlyWhenLeftAtZero) {
  struct Case {
    const char* average;
    const char* handicap;
    double stored;
  };
  const Case cases[] = {
      {"180\r", "\r", 18},      // 90 percent of 20 pins
      {"180\r", "25\r", 25},    // entered: kept
      {"\r", "12\r", 12},       // no average: the handicap stays as entered
      {"\r", "\r", 0},
      {"150.5\r", "\r", 45},  // counts as 150: 90 percent of 50 pins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.average) + "/" + c.handicap);
    fresh_league();
    RecordingKeys k(s);
    k.type("ann\r");
    for (int i = 0; i < 10; ++i) k.push(Key::Down);
    k.type("fr");
    k.type(c.average);
    k.type(c.handicap);
    k.push({Key::PgDn, Key::Esc});
    BOWLMEMA();
    const auto rows = read_back("BOWLER");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].num("BLYRHCAP"), c.stored);
  }
}

// A handicap the program filled in must stay apart from one the user typed, even when the form is
// shown a second time. In the first case 180 fills in 18, the unknown team sends the form back,
// and the average of 100 must turn 18 into (200 - 100) * 0.9 = 90. A typed 25 stays 25 through the
// same steps.
TEST_F(AddMember, FilledInHandicapFollowsTheAverageCorrectedAfterAFailedCheck) {
  struct Case {
    const char* handicap;   // typed on the first attempt
    const char* corrected;  // the average typed on the form shown again
    double stored;
  };
  const Case cases[] = {
      {"\r", "100\r", 90},   // 18 was filled in for 180; 100 gives 90
      {"\r", "0\r", 0},      // no average left: no handicap
      {"\r", "\r", 18},      // average kept: the same
      {"25\r", "100\r", 25}, // entered by the user: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handicap) + "/" + c.corrected);
    fresh_league();
    RecordingKeys k(s);
    k.type("ann\r");
    for (int i = 0; i < 10; ++i) k.push(Key::Down);
    k.type("fr180\r");
    k.type(c.handicap);
    // fresh_league leaves TEAM empty, so the check is sure to fail after the handicap has been
    // filled in.
    k.type("9\r");                  // a team that does not exist
    k.push({Key::PgDn, Key::Enter});  // refused: the alert
    // The form shown again starts at the name, from where twelve steps down reach last year's
    // average.
    for (int i = 0; i < 12; ++i) k.push(Key::Down);
    k.type(c.corrected);
    // Enter passes over the handicap without typing, so a filled-in value is not taken for one the
    // user entered.
    k.push(Key::Enter);               // the handicap as shown
    // Team 0 means no team and passes the check that refused 9.
    k.type("0\r");                  // no team
    k.push({Key::PgDn, Key::Esc});
    BOWLMEMA();
    EXPECT_EQ(s.row(22), centred("Member has been added"));
    const auto rows = read_back("BOWLER");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].num("BLYRHCAP"), c.stored);
  }
}

TEST_F(AddMember, AverageAndHandicapLimitsAre300OrInFivePin450) {
  struct Case {
    const char* field;  // where the typed value is stored
    bool five_pin;
    const char* typed;
    bool accepted;
  };
  // Each limit is tried at its exact value, which is taken, and just above it, which is refused,
  // in both kinds of game.
  const Case cases[] = {
      {"BSTARTAVG", false, "300\r", true}, {"BSTARTAVG", false, "300.1", false},
      {"BSTARTAVG", true, "450\r", true},  {"BSTARTAVG", true, "450.1", false},
      {"BLYRHCAP", false, "300\r", true},  {"BLYRHCAP", false, "301\r", false},
      {"BLYRHCAP", true, "450\r", true},   {"BLYRHCAP", true, "451\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed + (c.five_pin ? " five-pin" : ""));
    fresh_league();
    // Set on each round, also to false, because fresh_league renews the tables but not the
    // settings.
    ISFIVEPIN(c.five_pin);
    RecordingKeys k(s);
    k.type("max\r");
    for (int i = 0; i < 10; ++i) k.push(Key::Down);
    k.type("mr");  // sex and type; the cursor is on last year's average
    if (std::string(c.field) == "BLYRHCAP") k.type("\r");  // no average: on to the handicap
    k.type(c.typed);
    k.push(Key::PgDn);
    // An accepted entry leaves only the question about another member, answered by the Esc below.
    // A refused one leaves the form open as well and needs more keys to get out.
    if (!c.accepted) k.push({Key::Esc, Key::Esc});  // the refused field keeps the cursor
    k.push(Key::Esc);
    BOWLMEMA();
    const auto rows = read_back("BOWLER");
    if (c.accepted) {
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].num(c.field), c.five_pin ? 450 : 300);
    } else {
      EXPECT_TRUE(rows.empty());
      // The range message belongs to the moment of refusal, so it is looked for in the recorded
      // screens.
      EXPECT_GE(k.find(0, 60, c.five_pin ? "Range: 0 - 450" : "Range: 0 - 300"), 0);
    }
  }
}

TEST_F(AddMember, YesStartsAnEmptyFormForTheNextNumber) {
  keys.type("first\r");
  down_to_sex();
  keys.type("mr");
  // Enter takes the yes that the question offers; Esc further down is the no.
  keys.push({Key::PgDn, Key::Enter});  // added; yes, another
  keys.type("second\r");
  down_to_sex();
  keys.type("fs");
  keys.push({Key::PgDn, Key::Esc});
  BOWLMEMA();
  const int second = keys.find(3, 20, " Member Number:         2");
  ASSERT_GE(second, 0);
  // The name row holds just its label, so the first member's name was not carried over into the
  // new form.
  EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(second)], 5), std::string(20, ' ') + "          Name:");
  const auto rows = read_back("BOWLER");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].num("BNO"), 2);
  EXPECT_EQ(rows[1].str("BNAME"), "Second");
  EXPECT_EQ(rows[1].str("BSEX"), "F");
}

TEST_F(AddMember, EscLeavesTheTableAsItWas) {
  seed_member({.name = "Kept"});
  keys.type("dropped\r");
  down_to_sex();
  keys.type("mr");
  // The first Esc drops the form, filled in well enough to be added, and the second declines
  // another member.
  keys.push({Key::Esc, Key::Esc});
  BOWLMEMA();
  EXPECT_EQ(s.row(22), centred("Member has not been added"));
  const auto rows = read_back("BOWLER");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].str("BNAME"), "Kept");
}

}  // namespace
}  // namespace lr::test
