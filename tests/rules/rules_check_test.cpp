// A RULES record holding values the editor refuses (a damaged table, an
// older program): named at start and corrected in the editor before
// anything uses them.

#include "rules/rules_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/tables.h"
#include "kit/palette_fixture.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "platform/table/workarea.h"
#include "support/recording_keys.h"
#include "support/session.h"

namespace lr {
namespace {

// Stores one rules record with chosen field values and checks which of them are reported as
// unusable, then plays a scripted editing session that corrects one. rules_with must run first in
// a test, since problems and num open the table it wrote and go to its record. These helpers close
// the tables when done, so a later step reads what was committed and not a record still held open.
// The session and the temporary directory are new for each test.
class RulesCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.tables().set_data_directory(dir_.str());
    use_palette(kColourPalette);
  }
  // A new league's rules with some fields set otherwise.
  void rules_with(const std::vector<std::pair<const char*, Value>>& values) {
    s_.tables().close_all();
    CRRULEDB();
    WorkArea& r = s_.tables().use(kRulesFile);
    r.append_blank();
    fill_new_rules(r);
    // The defaults are filled in first, so a field named in values replaces its default and the
    // rest of the record stays acceptable.
    for (const auto& [field, v] : values) r.put(field, v);
    r.commit();
    s_.tables().close_all();
  }
  std::vector<std::string> problems() {
    WorkArea& r = s_.tables().use(kRulesFile);
    go_to_rules_record(r);
    // The lines are collected before close_all, because r refers to a work area that is then
    // closed.
    auto lines = rules_to_correct(r);
    s_.tables().close_all();
    return lines;
  }
  double num(const char* field) {
    WorkArea& r = s_.tables().use(kRulesFile);
    go_to_rules_record(r);
    const double v = r.num(field);
    s_.tables().close_all();
    return v;
  }

  test::Session s_;
  test::TempDir dir_;
};

TEST_F(RulesCheck, ValuesTheEditorRefusesAreNamed) {
  struct Case {
    std::vector<std::pair<const char*, Value>> values;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{}, {}},
      {{{"LMPERTEAM", 9.0}}, {"Rosters will be limited to 9 (Range: 2 - 5)"}},
      {{{"LMPERTEAM", 2.0}, {"MINPERTEAM", 3.0}}, {"A legal lineup in league play is 3 (Range: 1 - 2)"}},
      {{{"SCRPERCENT", -10.0}, {"SCRMARK", -20.0}},
       {"The handicap allowance shall be -10 (Range: 0 - 100)",
        "average and a scratch figure of -20 (Range: 0 - 999)"}},
      {{{"JDAVG", 301.0}, {"MISSPINS", 10.0}},
       {"full lineup, a vacancy score of 301 (Range: 0 - 300)",
        "b) their average less 10 (pins go only with 100.00 percent)"}},
      {{{"MINHCAP", -5.0}, {"DFLTAVGF", -1.0}},
       {"What is your minimum handicap ? -5 (Range: 0 - 366)",
        "What average will be used for women ? -1 (Range: 0 - 300)"}},
      // Values only another program writes, which would give games above
      // the highest or handicaps the tables cannot hold.
      {{{"MISPERCENT", 999.99}, {"SCRPERCENT", 100.01}, {"MINHCAP", 9999.0}},
       {"The handicap allowance shall be 100.01 (Range: 0 - 100)",
        "a) 999.99 (Range: 0 - 100)",
        "What is your minimum handicap ? 9999 (Range: 0 - 366)"}},
      {{{"PAGESIZE", 20.0}, {"BKUPDRIVE", std::string("1:")}, {"PRNPORT", 7.0}},
       {"will backup to and restore from disk drive \"1:\" (a drive from A: to Z:)",
        "How many lines can fit on your printer's page ? 20 (Range: 56 - 999)", "printer port 7 (Range: 0 - 4)"}},
  };
  for (const auto& c : cases) {
    rules_with(c.values);
    EXPECT_EQ(problems(), c.lines);
  }
}

TEST_F(RulesCheck, FivePinLeaguesReachFourHundredFifty) {
  // 400 is above the 300 allowed in the cases above. The stored record stays the same for both
  // calls to problems, and just the flag changes.
  rules_with({{"JDAVG", 400.0}});
  ISFIVEPIN(true);
  EXPECT_TRUE(problems().empty());
  ISFIVEPIN(false);
  EXPECT_EQ(problems().size(), 1u);
}

// A five-pin night's higher games leave less room for handicap in the
// team's four-digit series with handicap.
TEST_F(RulesCheck, FivePinLeaguesHoldASmallerMinimumHandicap) {
  rules_with({{"MINHCAP", 300.0}});
  EXPECT_TRUE(problems().empty());
  ISFIVEPIN(true);
  EXPECT_EQ(problems(), (std::vector<std::string>{"What is your minimum handicap ? 300 (Range: 0 - 216)"}));
  ISFIVEPIN(false);
}

TEST_F(RulesCheck, TheEditorOpensUntilNothingIsLeftToCorrect) {
  rules_with({{"LMPERTEAM", 9.0}});
  test::RecordingKeys keys(s_);
  keys.push(Key::Enter);  // the alert
  for (int i = 0; i < 4; ++i) keys.push(Key::Esc);  // every page left: the value stays
  keys.push(Key::Enter);  // told again
  keys.push(Key::PgDn);   // refused: the cursor goes to the roster size, which is not changed
  keys.type("4");
  keys.push(Key::PgDn);   // accepted now
  // Three and not four as in the first pass, because PgDn has already left the first page.
  for (int i = 0; i < 3; ++i) keys.push(Key::Esc);
  correct_rules_at_start();
  EXPECT_EQ(keys.left(), 0u);
  EXPECT_EQ(num("LMPERTEAM"), 4);
  int told = 0;
  // Both texts must stand in one picture, so the figure seen on an editor page does not count as
  // telling.
  for (const std::string& shot : keys.screens())
    if (shot.find("Rosters will be limited to 9 (Range: 2 - 5)") != std::string::npos &&
        shot.find("The league's rules hold values the program cannot use:") != std::string::npos)
      ++told;
  EXPECT_EQ(told, 2) << "once before each pass of the editor";
  EXPECT_GE(keys.find(0, 60, "Range: 2 - 5"), 0) << "the roster size refused with its range";
}

}  // namespace
}  // namespace lr
