// The rules editor on a real RULES table: what each page shows, what the
// record holds after each field, and what the settings store takes from an
// accepted page.

#include "rules/bowlrule.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/console_transcript.h"
#include "db/tables.h"
#include "platform/keys/keyboard.h"
#include "platform/table/workarea.h"
#include "kit/palette_fixture.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "support/session.h"

namespace lr {
namespace {

// The editor reads its keys from a queue, so a test first queues a whole session with keys, type,
// snap and escape_pages, and then run plays it. What is checked afterwards comes from three
// places: the pictures taken on the way, the RULES record on disk, and the settings store read
// through functions such as TEAMMAXP.
class RulesEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory has to be set before fresh_rules, which creates its table there.
    s_.tables().set_data_directory(dir_.str());
    fresh_rules();
    use_palette(kColourPalette);
    // F10 takes a picture of the screen wherever the editor waits.
    s_.keyboard().bind(Key::F10, [this] { shots_.push_back(console_.screen()); });
  }

  // A new league's rules record, and nothing written yet.
  void fresh_rules() {
    // Tests with a list of cases call this for each one, so that values saved by one case are not
    // the starting rules of the next. The settings store is not touched here; a test that expects
    // a setting to stay as it was sets it first.
    CRRULEDB();
    WorkArea& r = s_.tables().use(kRulesFile);
    r.append_blank();
    fill_new_rules(r);
    r.commit();
    s_.tables().close_all();
    // Without this, wrote could find a message left by the case before.
    console_.clear_lines();
    shots_.clear();
  }

  // Queues the keys and nothing more; the editor sees them in run.
  void keys(std::initializer_list<Key> ks) { s_.keys().push(ks); }
  void type(std::string_view text) { s_.keys().type(text); }
  void snap() { s_.keys().push(Key::F10); }
  // Esc leaves one page and the editor goes on to the next, so a session has to leave four pages
  // in all, by Esc or by PgDn.
  void escape_pages(int n) {
    for (int i = 0; i < n; ++i) s_.keys().push(Key::Esc);
  }

  void run() {
    BOWLRULE();
    // An empty queue shows that the pages ended where the test meant them to. If a page closed one
    // key too early, a key would be left over.
    EXPECT_EQ(s_.keys().left(), 0u);
    EXPECT_EQ(s_.tables().find("RULES"), nullptr) << "the editor closes its tables";
  }

  // The RULES record as it is on disk.
  double num(const char* field) {
    // Opens and closes the table for each read, because run expects no RULES table open once the
    // editor is done.
    WorkArea& r = s_.tables().use(kRulesFile);
    const double v = r.num(field);
    s_.tables().close(r);
    return v;
  }
  std::string str(const char* field) {
    WorkArea& r = s_.tables().use(kRulesFile);
    const std::string v = r.str(field);
    s_.tables().close(r);
    return v;
  }

  // Searches what was written since fresh_rules, line by line, so a text that runs over two lines
  // is not found. It serves for messages, where a picture would have to be taken at the right
  // moment.
  bool wrote(std::string_view text) const {
    for (const auto& l : console_.lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::string shot_text(std::size_t i, int row, int col, int n) const {
    // row_text takes its last column inclusively, hence the - 1: n = 40 from column 0 reads
    // columns 0 to 39. A picture that was never taken makes at() throw.
    return shots_.at(i).row_text(row, col, col + n - 1);
  }
  // Blanks at the end are cut off, so an empty row compares equal to "". Blanks in front stay and
  // fix the column of the text.
  std::string shot_row(std::size_t i, int row) const {
    std::string t = shots_.at(i).row_text(row);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }

  test::Session s_;
  test::TempDir dir_;
  test::ConsoleTranscript console_;
  std::vector<Screen> shots_;
};

TEST_F(RulesEditor, PageOneShowsTheStartingRulesWhereTheyBelong) {
  snap();
  escape_pages(4);
  run();
  ASSERT_EQ(shots_.size(), 1u);
  // Part of the row is read because the date stands at its right end. The last of the 40 places is
  // a blank.
  EXPECT_EQ(shot_text(0, 1, 0, 40), "Quillmoor's Laneroll - League Rules 1/4 ");
  EXPECT_EQ(shot_row(0, 3), std::string(17, ' ') + "Change the following information to correspond");
  EXPECT_EQ(shot_row(0, 4), std::string(23, ' ') + "with what your league has defined");
  EXPECT_EQ(shot_row(0, 6), "          The name of your bowling league is");
  EXPECT_EQ(shot_row(0, 8), std::string(24, ' ') + "ABC Suggested Rule 9 - Handicap");
  EXPECT_EQ(shot_row(0, 9), std::string(24, ' ') + std::string(31, '-'));
  EXPECT_EQ(shot_row(0, 10), "          The handicap allowance shall be  90.00 percent,");
  EXPECT_EQ(shot_row(0, 12), "          average and a scratch figure of 200");
  EXPECT_EQ(shot_row(0, 16), "          Rosters will be limited to 5 players per team.");
  EXPECT_EQ(shot_row(0, 21), "          A legal lineup in league play is 3 players per team.");
  EXPECT_EQ(shot_row(0, 24), std::string(15, ' ') + "Change the information shown above and press PgDn");
  // The league name is a 30-place field at column 45, the cursor in it.
  const Screen& sc = shots_[0];
  EXPECT_EQ(sc.cell(6, 45).attr, test::attr_of(kColourPalette.normal, kEnhanced));
  EXPECT_EQ(sc.cell(6, 74).attr, test::attr_of(kColourPalette.normal, kEnhanced));
  // Column 75 is the first past the field: 45 + 30.
  EXPECT_NE(sc.cell(6, 75).attr, test::attr_of(kColourPalette.normal, kEnhanced));
  EXPECT_EQ(sc.row(), 6);
  EXPECT_EQ(sc.col(), 45);
  EXPECT_TRUE(sc.cursor_visible());
}

// Three Escs pass pages one to three without accepting them, and the picture is taken before the
// fourth leaves page four.
TEST_F(RulesEditor, PageFourShowsThePortGroupInItsFrame) {
  escape_pages(3);
  snap();
  escape_pages(1);
  run();
  ASSERT_EQ(shots_.size(), 1u);
  EXPECT_EQ(shot_row(0, 3), std::string(33, ' ') + "Other Options");
  EXPECT_EQ(shot_row(0, 5), "          The utility functions \"Backup Databases\" and \"Restore Databases\"");
  EXPECT_EQ(shot_row(0, 6), "          will backup to and restore from disk drive  B:");
  EXPECT_EQ(shot_row(0, 13), "          How many lines can fit on your printer's page ?   62");
  // The frame is drawn with CP437 line characters, and \x07 is the dot that marks the chosen port,
  // LPT1 with the starting rules.
  EXPECT_EQ(shot_row(0, 15), "          \xDA Which printer port would you like your reports sent to? \xBF");
  EXPECT_EQ(shot_row(0, 16), "          \xB3 (\x07) LPT1   ( ) LPT2   ( ) LPT3   ( ) COM1   ( ) COM2    \xB3");
  EXPECT_EQ(shot_text(0, 17, 68, 1), "\xD9");
  EXPECT_EQ(shot_row(0, 18), "           Use the space bar to select your choice then press Enter.");
  EXPECT_EQ(shot_row(0, 4), "") << "page four has no heading lines";
}

// The proposal is half the roster, rounded up: 5 gives 3, 4 and 3 give 2, and 2 gives 1.
TEST_F(RulesEditor, LegalLineupIsProposedFromTheRosterSize) {
  const struct {
    char roster;
    const char* proposed;
  } cases[] = {{'5', "3"}, {'4', "2"}, {'3', "2"}, {'2', "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("roster ") + c.roster);
    fresh_rules();
    // Three Enters pass the name, the percentage and the scratch figure. The roster is one digit
    // wide, so typing it moves the cursor on to the legal lineup.
    keys({Key::Enter, Key::Enter, Key::Enter, key_of(static_cast<unsigned char>(c.roster))});
    snap();  // in the legal-lineup field
    // Accepts the page with the proposal untouched, so that the record and the store both have to
    // receive it.
    keys({Key::PgDn});
    escape_pages(3);
    run();
    EXPECT_EQ(shot_text(0, 21, 43, 1), c.proposed);
    EXPECT_EQ(num("LMPERTEAM"), c.roster - '0');
    EXPECT_EQ(num("MINPERTEAM"), c.proposed[0] - '0');
    EXPECT_EQ(TEAMMINP(), c.proposed[0] - '0');
  }
}

TEST_F(RulesEditor, LegalLineupAboveTheRosterIsRefused) {
  keys({Key::Enter, Key::Enter, Key::Enter, key_of('4')});
  type("5");  // refused: the cursor stays
  snap();
  type("3");
  keys({Key::PgDn});
  escape_pages(3);
  run();
  // The upper limit is the 4 just typed, not the 5 of the starting rules.
  EXPECT_TRUE(wrote(std::string(60, ' ') + "Range: 1 - 4"));
  EXPECT_EQ(shots_.at(0).row(), 21);
  EXPECT_EQ(shots_.at(0).col(), 43);
  EXPECT_EQ(num("MINPERTEAM"), 3);
  EXPECT_EQ(TEAMMAXP(), 4);
  EXPECT_EQ(TEAMMINP(), 3);
}

// The two are saved at different moments: a field goes into the record when the cursor leaves it,
// the settings are taken when the page is accepted. Esc after Enter therefore keeps the new name
// in the record and the old one in the store.
TEST_F(RulesEditor, EscOnPageOneKeepsTheRecordButNotTheStore) {
  LEAGUENAME("Old League");
  type("New League");
  keys({Key::Enter, Key::Esc});
  escape_pages(3);
  run();
  // The field is 30 places wide, so the 10 letters are followed by 20 blanks.
  EXPECT_EQ(str("LNAME"), "New League" + std::string(20, ' '));
  EXPECT_EQ(LEAGUENAME(), "Old League");
  // Esc gives up one page, not the editor: the three other pages are still shown.
  for (const char* title : {"League Rules 2/4", "League Rules 3/4", "League Rules 4/4"})
    EXPECT_TRUE(wrote(title)) << title;
}

TEST_F(RulesEditor, AcceptedPageOneFillsTheStore) {
  type("Tuesday Mixed");
  keys({Key::Enter});
  type("80");  // percent
  keys({Key::Enter});
  // Three digits fill the field and the cursor moves on without an Enter, so PgDn is pressed in
  // the roster field.
  type("210");
  keys({Key::PgDn});
  escape_pages(3);
  run();
  EXPECT_EQ(LEAGUENAME(), "Tuesday Mixed" + std::string(17, ' '));
  EXPECT_EQ(SCMARK(), 210);
  // The record holds a percentage and the store a fraction: 80 becomes 0.8.
  EXPECT_DOUBLE_EQ(SCPERCENT(), 0.8);
  EXPECT_EQ(TEAMMAXP(), 5);
  EXPECT_EQ(TEAMMINP(), 3);
}

// Pins above 0 are accepted together with 100 percent and with nothing less: 99.99 percent and a
// single pin are refused. 0 pins go with any percentage tried here.
TEST_F(RulesEditor, AbsenteePinsNeedTheWholeAverage) {
  const struct {
    const char* percent;  // typed, or "\r" to keep 90.00; a full field moves on by itself
    const char* pins;
    bool accepted;
  } cases[] = {{"\r", "10", false}, {"\r", "0", true}, {"100\r", "10", true}, {"99.99", "1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.percent) + " percent, pins " + c.pins);
    fresh_rules();
    escape_pages(1);
    keys({Key::Enter});  // vacancy score
    type(c.percent);
    type(c.pins);
    keys({Key::PgDn});  // a refused value keeps the cursor: PgDn then does not leave
    // The refused PgDn is used up without leaving the page, so one more key is needed for the page
    // count to come out.
    if (!c.accepted) keys({Key::Esc});
    escape_pages(2);
    // -1 lies outside the field's range of 0 to 999, so finding it afterwards proves that the
    // store was not written; a 0 would leave that open.
    ABPINS(-1);
    run();
    const double pins = std::stod(c.pins);
    EXPECT_EQ(num("MISSPINS"), c.accepted ? pins : 0);
    EXPECT_EQ(ABPINS(), c.accepted ? pins : -1);
    EXPECT_FALSE(wrote("Range")) << "the pins check has no message";
  }
}

// The vacancy handicap depends on three pages. Page 1 gives 90 percent and scratch 200, page 2 the
// score 150, which makes 90 percent of 50, or 45. Page 3 then sets a minimum of 80, which is
// higher and so becomes the handicap.
TEST_F(RulesEditor, VacancyHandicapFollowsPagesTwoAndThree) {
  keys({Key::PgDn});  // page 1: scratch 200, 90 percent
  type("150");
  keys({Key::PgDn});  // page 2: vacancy score 150
  type("Y");          // pre-bowling: auto-advances
  // Keeps the N of the second question, the one about substitutes, so that the three answers
  // differ and a mix-up of their settings would show.
  keys({Key::Enter});
  type("Y");
  type("80");
  keys({Key::PgDn});  // page 3: minimum handicap 80
  escape_pages(1);
  run();
  EXPECT_EQ(JDOEAVG(), 150);
  EXPECT_EQ(JDOEHCAP(), 80);
  EXPECT_EQ(HCAPMIN(), 80);
  EXPECT_TRUE(ISPBQTOK());
  EXPECT_FALSE(ISSPQTOK());
  EXPECT_TRUE(ISSENIOR());
  EXPECT_DOUBLE_EQ(ABPERCENT(), 0.9);
}

TEST_F(RulesEditor, VacancyHandicapWithoutPageThreeKeepsTheOldMinimum) {
  keys({Key::PgDn});
  type("150");
  keys({Key::PgDn});
  escape_pages(2);
  // Page 3 is left by Esc and writes no minimum, so the one in the store counts. It is set here to
  // keep the result from depending on an earlier value; with 0 the handicap stays 45.
  HCAPMIN(0);
  run();
  EXPECT_EQ(JDOEHCAP(), 45);  // 90 percent of 200 - 150
  EXPECT_EQ(HCAPMIN(), 0);
}

// Unlike the other fields, the port does not reach the record when the cursor leaves it. After Esc
// the record still holds 0 and the store the 2 put there before the run.
TEST_F(RulesEditor, PrinterPortIsWrittenOnlyWhenPageFourIsAccepted) {
  const struct {
    Key last;
    double record, store;
  } cases[] = {{Key::PgDn, 4, 4}, {Key::Esc, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(key_name(c.last));
    fresh_rules();
    escape_pages(3);
    keys({Key::Enter, Key::Enter, Key::Enter});  // drive, directory, page size
    // Ports are counted from 0, so LPT1 is 0 and COM2 is 4. Left on the first goes round to the
    // last, and the space bar selects it.
    keys({Key::Left, key_of(' '), c.last});      // from LPT1 back round to COM2
    PRTPORT(2);
    run();
    EXPECT_EQ(num("PRNPORT"), c.record);
    EXPECT_EQ(PRTPORT(), c.store);
  }
}

TEST_F(RulesEditor, BackupDriveAndDirectoryMakeTheBackupPath) {
  const struct {
    const char* drive;  // typed into the drive field, "" to keep B:
    const char* dir;
    const char* record_drive;
    const char* path;
  } cases[] = {
      {"", "\\save", "B:", "B:\\SAVE\\"},
      {"c", "\\SAVE\\", "C:", "C:\\SAVE\\"},
      {"a", "", "A:", "A:"},
      {"1d", "", "D:", "D:"},  // a digit is no drive: the field waits for a letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.drive) + " " + c.dir);
    fresh_rules();
    escape_pages(3);
    for (char ch : std::string(c.drive)) {
      type(std::string(1, ch));
      // Home puts the cursor back on the field's first place, where the letter after the digit has
      // to go: "1d" ends as D:.
      if (ch >= '0' && ch <= '9') keys({Key::Home});
    }
    // A typed letter moves the cursor on by itself; with none, Enter has to leave the field.
    if (!*c.drive) keys({Key::Enter});
    type(c.dir);
    keys({Key::PgDn});
    run();
    EXPECT_EQ(str("BKUPDRIVE"), c.record_drive);
    EXPECT_EQ(BKUPPATH(), c.path);
    EXPECT_FALSE(wrote("Range"));
  }
}

TEST_F(RulesEditor, PageSizeBelowFiftySixIsRefused) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"55", false}, {"56", true}, {"999", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    fresh_rules();
    escape_pages(3);
    keys({Key::Enter, Key::Enter});
    type(c.typed);
    keys({Key::Enter});  // refused: the cursor stays in the page size
    keys({Key::Esc});    // the page left without acceptance either way
    MAXLPP(62);
    run();
    EXPECT_EQ(wrote(std::string(60, ' ') + "Range: 56 - 999"), !c.accepted);
    // Esc does not take back a value the field has accepted: 56 and 999 stay in the record, while
    // 55 never gets there and the starting 62 remains.
    EXPECT_EQ(num("PAGESIZE"), c.accepted ? std::stod(c.typed) : 62);
    // The page was not accepted, so the store keeps the value set before the run.
    EXPECT_EQ(MAXLPP(), 62);
  }
}

// Each case tries one value just outside or below a field's range. The message must name the
// range, and the record must keep its starting value.
TEST_F(RulesEditor, NegativeRulesPercentagesOverAHundredAndScoresNoGameReachesAreRefused) {
  const struct {
    int page;
    int downs;          // from the page's first field
    const char* typed;  // a full field moves on by itself: no Enter
    const char* field;
    const char* range;
  } cases[] = {
      {1, 1, "-5\r", "SCRPERCENT", "Range: 0 - 100"},   {1, 1, "100.01", "SCRPERCENT", "Range: 0 - 100"},
      {1, 2, "-5\r", "SCRMARK", "Range: 0 - 999"},      {2, 0, "-5\r", "JDAVG", "Range: 0 - 300"},
      {2, 0, "301", "JDAVG", "Range: 0 - 300"},         {2, 1, "-5\r", "MISPERCENT", "Range: 0 - 100"},
      {2, 1, "999.99", "MISPERCENT", "Range: 0 - 100"}, {2, 2, "-5\r", "MISSPINS", "Range: 0 - 999"},
      {3, 3, "-5\r", "MINHCAP", "Range: 0 - 366"},      {3, 3, "367\r", "MINHCAP", "Range: 0 - 366"},
      {3, 5, "301", "DFLTAVGM", "Range: 0 - 300"},      {3, 6, "-1\r", "DFLTAVGF", "Range: 0 - 300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    fresh_rules();
    // Read from the new record, so the cases need not repeat the starting rules.
    const double before = num(c.field);
    escape_pages(c.page - 1);
    for (int i = 0; i < c.downs; ++i) keys({Key::Down});
    type(c.typed);
    keys({Key::Esc});  // refused: the cursor stayed; the page is left
    // Together with the Escs before it this makes four pages: for page 2, one to get there, one to
    // leave it and two for the rest.
    escape_pages(4 - c.page);
    run();
    EXPECT_TRUE(wrote(std::string(60, ' ') + c.range)) << console_.lines().size();
    EXPECT_EQ(num(c.field), before);
  }
}

TEST_F(RulesEditor, AbsenteePinsAreCheckedAgainWhenThePageIsAccepted) {
  // 100 percent and 10 pins, then the percent made 90 and PgDn from it:
  // the cursor goes back to the pins, which must become 0.
  fresh_rules();
  escape_pages(1);
  // Passes the vacancy score, which brings the cursor to the percentage.
  keys({Key::Enter});
  type("100\r10\r");  // on the hidden stop now
  // The first Up goes back to the pins, the second to the percentage.
  keys({Key::Up, Key::Up});
  type("90");
  // The 10 pins were valid when they were typed and have not been touched since. Checking them
  // just on leaving their field would let 90 percent and 10 pins through together.
  keys({Key::PgDn});  // refused: back to the pins
  snap();
  type("0");
  keys({Key::PgDn});
  escape_pages(2);
  run();
  ASSERT_EQ(shots_.size(), 1u);
  EXPECT_EQ(shots_[0].row(), 17) << "the cursor in the pins";
  EXPECT_EQ(shots_[0].col(), 34);
  EXPECT_EQ(num("MISPERCENT"), 90);
  EXPECT_EQ(num("MISSPINS"), 0);
  EXPECT_EQ(ABPERCENT(), 0.9);
  EXPECT_EQ(ABPINS(), 0);
}

// PgDn is pressed in the page size, so the port group is never entered. The page is still accepted
// as a whole: the path and the port are stored from the values they already had.
TEST_F(RulesEditor, AcceptedPageFourSetsThePageLength) {
  escape_pages(3);
  keys({Key::Enter, Key::Enter});
  type("66");
  keys({Key::PgDn});
  run();
  EXPECT_EQ(MAXLPP(), 66);
  EXPECT_EQ(BKUPPATH(), "B:");
  EXPECT_EQ(PRTPORT(), 0);
}

// Every line of every page, with the starting rules in their fields.
TEST_F(RulesEditor, EveryPageShowsItsTextsAndFieldsWhereTheyBelong) {
  // Each picture is taken before the Esc that leaves its page, so shots_[p] shows page p + 1.
  for (int page = 0; page < 4; ++page) {
    snap();
    escape_pages(1);
  }
  run();
  ASSERT_EQ(shots_.size(), 4u);
  const std::string heading3 = std::string(17, ' ') + "Change the following information to correspond";
  const std::string heading4 = std::string(23, ' ') + "with what your league has defined";
  const std::string todo = std::string(15, ' ') + "Change the information shown above and press PgDn";
  // Each entry is a screen row and its text, with "" for a row that must be empty. Rows that are
  // not listed are not checked here; the port group on rows 15 to 18 of page four has a test of
  // its own.
  const std::vector<std::vector<std::pair<int, std::string>>> pages = {
      {{3, heading3},
       {4, heading4},
       {5, ""},
       {6, "          The name of your bowling league is"},
       {7, ""},
       {8, std::string(24, ' ') + "ABC Suggested Rule 9 - Handicap"},
       {9, std::string(24, ' ') + std::string(31, '-')},
       {10, "          The handicap allowance shall be  90.00 percent,"},
       {11, "          and shall be based upon the difference between the individual's"},
       {12, "          average and a scratch figure of 200"},
       {13, ""},
       {14, std::string(22, ' ') + "ABC Suggested Rule 10 - Team Rosters"},
       {15, std::string(22, ' ') + std::string(36, '-')},
       {16, "          Rosters will be limited to 5 players per team."},
       {17, "          IE. How many players do you have per team (2,3,4 or 5)"},
       {18, ""},
       {19, std::string(26, ' ') + "ABC Rule 105a - Legal Lineup"},
       {20, std::string(26, ' ') + std::string(28, '-')},
       {21, "          A legal lineup in league play is 3 players per team."},
       {22, "          IE. How many players must be present to prevent a forfeit."},
       {23, ""},
       {24, todo}},
      {{3, heading3},
       {4, heading4},
       {5, ""},
       {6, std::string(14, ' ') + "ABC Suggested Rule 14 - Absentee and Vacancy Scores"},
       {7, std::string(14, ' ') + std::string(51, '-')},
       {8, ""},
       {9, "          When a team does not have enough players on its roster for a"},
       {10, "          full lineup, a vacancy score of 120 shall be used."},
       {11, ""},
       {12, "          If a player is absent for any game, then either:"},
       {13, ""},
       {14, "            a)  90.00 percent of their average shall be used as their score."},
       {15, "               (If your league uses option b), enter 100.00 for the above)"},
       {16, ""},
       {17, "            b) their average less   0 pins shall be used as their score."},
       {18, "               (If your league uses option a), enter 0 for the above)"},
       {19, ""},
       {23, ""},
       {24, todo}},
      {{3, heading3},
       {4, heading4},
       {5, ""},
       {6, "     Are regular members allowed to pre-bowl for quarter ends ?  N"},
       {7, ""},
       {8, "     Do you allow substitues/spares to bowl for quarter ends ?   N"},
       {9, ""},
       {10, "     Is your league a seniors league ?  N"},
       {11, ""},
       {12, "     What is your minimum handicap ?       0"},
       {13, ""},
       {14, "     How many games must you bowl before using this season's average ?    0"},
       {15, ""},
       {16, "     If you require a minimum number of games (above), existing members"},
       {17, "     will use their last year's average. However for any new members .."},
       {18, ""},
       {19, "               What average will be used for men ?      0"},
       {20, "               What average will be used for women ?    0"},
       {21, ""},
       {23, ""},
       {24, todo}},
      {{2, ""},
       {3, std::string(33, ' ') + "Other Options"},
       {4, ""},
       {5, "          The utility functions \"Backup Databases\" and \"Restore Databases\""},
       {6, "          will backup to and restore from disk drive  B:"},
       {7, "          (Note. Enter a drive letter between A: and Z:)"},
       {8, ""},
       {9, "          ... using subdirectory"},
       {10, "          (Note. If you do not use subdirectories leave this blank, otherwise"},
       {11, "                 specify the complete subdirectory name (eg. \\BACKUP) )"},
       {12, ""},
       {13, "          How many lines can fit on your printer's page ?   62"},
       {14, ""},
       {19, ""},
       {23, ""},
       {24, todo}},
  };
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    // The title takes 39 columns and the blanks 33, which puts the date in the last 8 of an
    // 80-column row.
    EXPECT_EQ(shot_row(p, 1), "Quillmoor's Laneroll - League Rules " + std::to_string(p + 1) + "/4" +
                                  std::string(33, ' ') + "26.12.22");
    for (const auto& [row, text] : pages[p]) EXPECT_EQ(shot_row(p, row), text) << "row " << row;
  }
  // Pictures place the values: the percentages in six places, the scores in
  // three, the minimum handicap in four.
  EXPECT_EQ(shot_text(0, 10, 42, 6), " 90.00");
  EXPECT_EQ(shot_text(1, 10, 42, 3), "120");
  EXPECT_EQ(shot_text(1, 17, 34, 3), "  0");
  EXPECT_EQ(shot_text(2, 12, 40, 4), "   0");
  EXPECT_EQ(shot_text(2, 14, 72, 3), "  0");
  // Reads the 40 places directly, since shot_row would cut off the blanks this is about.
  EXPECT_EQ(shot_text(3, 9, 34, 40), std::string(40, ' '));
}

}  // namespace
}  // namespace lr
