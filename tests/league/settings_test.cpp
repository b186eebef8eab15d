/*
 * Checks the store of league settings, which is shared by the whole program and so has to be reset
 * around the tests that use it. A setting called without an argument is read; called with one, it
 * stores the value and returns what it now holds. load_rules fills the store from a RULES record,
 * turning percentages into fractions and joining drive and directory into one backup path. Order
 * matters there, because storing JDOEAVG also works out JDOEHCAP from the scratch mark, percentage
 * and minimum held at that moment.
 */
#include "league/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/session.h"

namespace {

using namespace lr;

class Settings : public ::testing::Test {
 protected:
  // Reset on both sides: a test neither inherits values from an earlier one nor leaves its own
  // behind.
  void SetUp() override { reset_settings(); }
  void TearDown() override { reset_settings(); }
};

// A RULES record as a new league gets it.
RulesRecord new_league_rules() {
  // Percentages are held here as whole percents, so 90.00 becomes 0.9 on loading. Text fields are
  // blank-padded to their width, as the 30 and 40 blanks show. With these figures the vacancy
  // handicap is (200 - 120) x 0.9 = 72, the number several tests below expect.
  RulesRecord r;
  r.LNAME = std::string(30, ' ');
  r.JDAVG = 120;
  r.SCRMARK = 200;
  r.SCRPERCENT = 90.00;
  r.MISPERCENT = 90.00;
  r.LMPERTEAM = 5;
  r.BKUPDRIVE = "B:";
  r.BKUPPATH = std::string(40, ' ');
  r.MINPERTEAM = 3;
  r.PAGESIZE = 62;
  return r;
}

// Text longer than the width would be cut, since resize works both ways.
std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// MAXLPP, TEAMMAXP and TEAMMINP start at 62, 5 and 3, the same figures new_league_rules puts into
// its record. The other settings start at 0, empty, false or blank.
TEST_F(Settings, ValuesBeforeStartUp) {
  EXPECT_EQ(MAXLPP(), 62);
  EXPECT_EQ(TEAMMAXP(), 5);
  EXPECT_EQ(TEAMMINP(), 3);
  EXPECT_EQ(PRTPORT(), 0);
  EXPECT_EQ(JDOEHCAP(), 0);
  EXPECT_EQ(DATAPATH(), "");
  EXPECT_EQ(BKUPPATH(), "");
  EXPECT_FALSE(ISFIVEPIN());
  EXPECT_FALSE(AS_DBEFOUN());
  EXPECT_TRUE(DFLTDATE().blank());
  EXPECT_TRUE(PARMSET().empty());
  EXPECT_FALSE(new_page_flag());
}

// Every setting of the store: how to give it a value of its own, how to
// read it back as text, that value, and its value before start-up.
struct Setting {
  const char* name;
  std::function<void()> store;
  std::function<std::string()> read;
  std::string given;
  std::string before;
};

// Expected values and readings pass through the same overloads, so both get the same six decimals.
// A plain int would fit double and bool equally well and not compile, which is why the table
// writes text(4.0) and not text(4).
std::string text(double v) { return std::to_string(v); }
std::string text(bool v) { return v ? "true" : "false"; }
std::string text(Date d) {
  if (d.blank()) return "blank";
  return std::to_string(d.year()) + "-" + std::to_string(d.month()) + "-" + std::to_string(d.day());
}

// The rows are stored from top to bottom, and JDOEHCAP has to come after JDOEAVG. Storing 125
// there works out a handicap from the rows above, (210 - 125) x 0.8 = 68, which the later 13
// replaces. In the opposite order the 13 would be lost. The given numbers all differ, so a number
// read from the wrong slot shows up.
std::vector<Setting> every_setting() {
  const Date d = *Date::from_ymd(1989, 9, 12);
  return {
      {"DATAPATH", [] { DATAPATH("C:\\FALL89\\"); }, [] { return DATAPATH(); }, "C:\\FALL89\\", ""},
      {"BKUPPATH", [] { BKUPPATH("B:\\SAVE\\"); }, [] { return BKUPPATH(); }, "B:\\SAVE\\", ""},
      {"PRTPORT", [] { PRTPORT(4); }, [] { return text(PRTPORT()); }, text(4.0), text(0.0)},
      {"PRTFILE", [] { PRTFILE("REPORT.TXT"); }, [] { return PRTFILE(); }, "REPORT.TXT", ""},
      {"MAXLPP", [] { MAXLPP(66); }, [] { return text(MAXLPP()); }, text(66.0), text(62.0)},
      {"LEAGUENAME", [] { LEAGUENAME("Tuesday Mixed"); }, [] { return LEAGUENAME(); }, "Tuesday Mixed", ""},
      {"SCMARK", [] { SCMARK(210); }, [] { return text(SCMARK()); }, text(210.0), text(0.0)},
      {"SCPERCENT", [] { SCPERCENT(0.8); }, [] { return text(SCPERCENT()); }, text(0.8), text(0.0)},
      {"HCAPMIN", [] { HCAPMIN(11); }, [] { return text(HCAPMIN()); }, text(11.0), text(0.0)},
      {"ABPERCENT", [] { ABPERCENT(0.85); }, [] { return text(ABPERCENT()); }, text(0.85), text(0.0)},
      {"ABPINS", [] { ABPINS(12); }, [] { return text(ABPINS()); }, text(12.0), text(0.0)},
      {"JDOEAVG", [] { JDOEAVG(125); }, [] { return text(JDOEAVG()); }, text(125.0), text(0.0)},
      {"JDOEHCAP", [] { JDOEHCAP(13); }, [] { return text(JDOEHCAP()); }, text(13.0), text(0.0)},
      {"TEAMMAXP", [] { TEAMMAXP(6); }, [] { return text(TEAMMAXP()); }, text(6.0), text(5.0)},
      {"TEAMMINP", [] { TEAMMINP(2); }, [] { return text(TEAMMINP()); }, text(2.0), text(3.0)},
      {"ESTAVG", [] { ESTAVG(9); }, [] { return text(ESTAVG()); }, text(9.0), text(0.0)},
      {"DEFAVGM", [] { DEFAVGM(150); }, [] { return text(DEFAVGM()); }, text(150.0), text(0.0)},
      {"DEFAVGF", [] { DEFAVGF(130); }, [] { return text(DEFAVGF()); }, text(130.0), text(0.0)},
      {"ISPBQTOK", [] { ISPBQTOK(true); }, [] { return text(ISPBQTOK()); }, "true", "false"},
      {"ISSPQTOK", [] { ISSPQTOK(true); }, [] { return text(ISSPQTOK()); }, "true", "false"},
      {"ISSENIOR", [] { ISSENIOR(true); }, [] { return text(ISSENIOR()); }, "true", "false"},
      {"ISFIVEPIN", [] { ISFIVEPIN(true); }, [] { return text(ISFIVEPIN()); }, "true", "false"},
      {"DFLTDATE", [d] { DFLTDATE(d); }, [] { return text(DFLTDATE()); }, "1989-9-12", "blank"},
      {"AS_DBEFOUN", [] { AS_DBEFOUN(true); }, [] { return text(AS_DBEFOUN()); }, "true", "false"},
      {"PARMSET", [] { PARMSET({"/MONO"}); }, [] { return PARMSET().empty() ? "" : PARMSET()[0]; }, "/MONO", ""},
      {"new_page_flag", [] { new_page_flag(true); }, [] { return text(new_page_flag()); }, "true", "false"},
  };
}

TEST_F(Settings, EachSettingKeepsAValueOfItsOwn) {
  // All stored first, then all read: two settings sharing a slot, or a
  // setter storing into another one, read a value not theirs.
  test::Session s;
  const std::vector<Setting> all = every_setting();
  for (const Setting& x : all) x.store();
  for (const Setting& x : all) EXPECT_EQ(x.read(), x.given) << x.name;
}

TEST_F(Settings, ResetPutsEverySettingBackAsBeforeStartUp) {
  test::Session s;
  for (const Setting& x : every_setting()) x.store();
  reset_settings();
  // A fresh copy of the table serves here, as its before column does not depend on what was
  // stored.
  for (const Setting& x : every_setting()) EXPECT_EQ(x.read(), x.before) << x.name;
}

TEST_F(Settings, StoringAnEmptyValueStoresIt) {
  // An empty text, zero, false or a blank date is a value to store, not a
  // request to read the setting.
  DATAPATH("C:\\FALL89\\");
  // Both the returned value and a later read are checked, since a setter could return the new
  // value without keeping it.
  EXPECT_EQ(DATAPATH(""), "");
  EXPECT_EQ(DATAPATH(), "");
  LEAGUENAME("Tuesday Mixed");
  EXPECT_EQ(LEAGUENAME(std::string()), "");
  EXPECT_EQ(LEAGUENAME(), "");
  EXPECT_EQ(MAXLPP(0), 0);
  EXPECT_EQ(MAXLPP(), 0);
  AS_DBEFOUN(true);
  EXPECT_FALSE(AS_DBEFOUN(false));
  EXPECT_FALSE(AS_DBEFOUN());
  DFLTDATE(*Date::from_ymd(1989, 9, 12));
  EXPECT_EQ(DFLTDATE(Date()), Date());
  EXPECT_TRUE(DFLTDATE().blank());
}

TEST_F(Settings, PercentagesLoadAsFractions) {
  RulesRecord r = new_league_rules();
  r.SCRPERCENT = 90.00;
  r.MISPERCENT = 100.00;
  load_rules(r);
  // Compared exactly: 90.00 has to load as the very double that the literal 0.9 gives.
  EXPECT_EQ(SCPERCENT(), 0.9);
  EXPECT_EQ(ABPERCENT(), 1.0);
}

// Most fields get figures unlike both the new league's and those before start-up, so a field that
// is not loaded is noticed. The name keeps its padding, while the directory is trimmed before it
// is joined to the drive B: from new_league_rules.
TEST_F(Settings, LoadTakesEveryField) {
  RulesRecord r = new_league_rules();
  r.LNAME = padded("Friday Night Owls", 30);
  r.MISSPINS = 10;
  r.ALLOWPBQT = true;
  r.SNRLEAGUE = true;
  r.LMPERTEAM = 4;
  r.MINPERTEAM = 2;
  r.PAGESIZE = 66;
  r.PRNPORT = 3;
  r.ESTABAVG = 9;
  r.DFLTAVGM = 150;
  r.DFLTAVGF = 130;
  r.BKUPPATH = padded("\\SAVE", 40);
  load_rules(r);
  EXPECT_EQ(LEAGUENAME(), padded("Friday Night Owls", 30));  // kept blank-padded
  EXPECT_EQ(SCMARK(), 200);
  EXPECT_EQ(ABPINS(), 10);
  EXPECT_TRUE(ISPBQTOK());
  EXPECT_FALSE(ISSPQTOK());
  EXPECT_TRUE(ISSENIOR());
  EXPECT_EQ(TEAMMAXP(), 4);
  EXPECT_EQ(TEAMMINP(), 2);
  EXPECT_EQ(MAXLPP(), 66);
  EXPECT_EQ(JDOEAVG(), 120);
  EXPECT_EQ(ESTAVG(), 9);
  EXPECT_EQ(DEFAVGM(), 150);
  EXPECT_EQ(DEFAVGF(), 130);
  EXPECT_EQ(PRTPORT(), 3);
  EXPECT_EQ(BKUPPATH(), "B:\\SAVE\\");
}

TEST_F(Settings, EachLogicalRuleLoadsFromItsOwnField) {
  struct Case {
    bool pbqt, spqt, senior;
  } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
  // The settings are not reset between rows, so each load must also store false over the true left
  // by the row before. Setting one flag at a time exposes two swapped fields.
  for (const auto& c : cases) {
    RulesRecord r = new_league_rules();
    r.ALLOWPBQT = c.pbqt;
    r.ALLOWSPQT = c.spqt;
    r.SNRLEAGUE = c.senior;
    load_rules(r);
    EXPECT_EQ(ISPBQTOK(), c.pbqt);
    EXPECT_EQ(ISSPQTOK(), c.spqt);
    EXPECT_EQ(ISSENIOR(), c.senior);
  }
}

TEST_F(Settings, VacancyHandicapFollowsTheVacancyScore) {
  SCMARK(200);
  SCPERCENT(0.9);
  HCAPMIN(0);
  EXPECT_EQ(JDOEAVG(120), 120);
  EXPECT_EQ(JDOEHCAP(), 72);
  // Changing a rule afterwards does not touch it until JDOEAVG is set again.
  HCAPMIN(80);
  EXPECT_EQ(JDOEHCAP(), 72);
  // Storing the average it already has is enough to work the handicap out again. The share is
  // still 72, so the new minimum of 80 takes over.
  JDOEAVG(JDOEAVG());
  EXPECT_EQ(JDOEHCAP(), 80);
}

TEST_F(Settings, LoadSetsTheMinimumBeforeTheVacancyHandicap) {
  RulesRecord r = new_league_rules();
  load_rules(r);
  EXPECT_EQ(JDOEHCAP(), 72);
  // The first load left a minimum of 0 in the store. Had the second load set the average before
  // the minimum, the handicap would have been worked out with that 0 and stayed 72.
  r.MINHCAP = 80;
  load_rules(r);
  EXPECT_EQ(JDOEHCAP(), 80);
}

// A stale figure would show in the result: the old mark gives (300 - 120) x 0.9 = 162, and the old
// percentage gives 80 x 1.0 = 80.
TEST_F(Settings, LoadUsesTheLoadedScratchFigureNotTheOldOne) {
  SCMARK(300);
  SCPERCENT(1.0);
  HCAPMIN(50);
  load_rules(new_league_rules());  // 200, 90 percent, minimum 0
  EXPECT_EQ(JDOEHCAP(), 72);
}

// A blank drive gives an empty path whatever the directory. A blank directory gives the drive
// alone, with no backslash added. Otherwise trailing blanks go and the path ends in exactly one
// backslash, but none is put between drive and directory, hence C:SAVE\.
TEST(BackupPath, FromDriveAndDirectory) {
  struct Case {
    std::string drive, dir, want;
  } cases[] = {
      {"B:", padded("\\SAVE\\", 40), "B:\\SAVE\\"},
      {"B:", padded("\\BACKUP", 40), "B:\\BACKUP\\"},
      {"B:", std::string(40, ' '), "B:"},
      {"B:", "", "B:"},
      {"  ", padded("\\SAVE\\", 40), ""},
      {"", "\\SAVE", ""},
      // A directory whose first character is a blank counts as blank.
      {"C:", padded(" \\SAVE", 40), "C:"},
      {"C:", "SAVE", "C:SAVE\\"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(backup_path(c.drive, c.dir), c.want) << "drive '" << c.drive << "' dir '" << c.dir << "'";
}

TEST_F(Settings, BlankDriveFromTheRulesLeavesNoBackupLocation) {
  // An old location is stored first, so the test tells clearing the path from merely leaving it
  // alone.
  BKUPPATH("A:\\OLD\\");
  RulesRecord r = new_league_rules();
  r.BKUPDRIVE = "  ";
  r.BKUPPATH = padded("\\SAVE", 40);
  load_rules(r);
  EXPECT_EQ(BKUPPATH(), "");
}

TEST_F(Settings, CommandLineKeepsNineWords) {
  std::vector<std::string> ten{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/MONO"};
  const auto kept = PARMSET(ten);
  // An assertion that stops the test, because back() on an empty list is undefined.
  ASSERT_EQ(kept.size(), 9u);
  EXPECT_EQ(kept.back(), "/9");
  EXPECT_EQ(PARMSET(), kept);
  // A new list replaces the kept one as a whole; nothing is appended.
  EXPECT_EQ(PARMSET({"/NL"}), std::vector<std::string>{"/NL"});
}

}  // namespace
