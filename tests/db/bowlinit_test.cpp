// The start-up check in an empty or current data directory: what it
// creates and says, the rules editor, the pause and the deleted-records
// switch.

#include "db/bowlinit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "platform/table/workarea.h"
#include "support/console_transcript.h"
#include "db/tables.h"
#include "db/league_check.h"
#include "db/league_repair.h"
#include "rules/bowlrule.h"
#include "support/league_fixtures.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;
using test::check_league_tables;
using test::write_league_tables;

// The order counts, as the tests compare the whole list: each date index is reported right after
// the table it belongs to.
const std::vector<std::string> kFirstRunLines = {
    "Creating League Member Database",       "Creating League Team Database",
    "Creating League Scoring Database",      "Creating League Scores Date Index",
    "Creating League Team Scoring Database", "Creating League Team Scores Date Index",
    "Creating League Awards Database",       "Creating League Rules Database",
};

// Runs the start-up check on a temporary data directory with the console and the clock under the
// test's control. run() hands the check an editor that only records what it finds, so a test can
// tell the state in the middle of the check from the state after it; read() and bytes() then look
// at the files themselves.
class Bowlinit : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.tables().set_data_directory(dir_.str());
  }

  void need_readers() {
    if (!test::have_dbf_readers()) GTEST_SKIP() << "python3-dbf and python3-dbfread are not installed";
  }
  void write(std::initializer_list<std::string_view> wanted) {
    ASSERT_EQ(write_league_tables(dir_.str(), wanted), "");
  }
  // The current layout of every table written by the independent writer.
  void write_current_league() { write({"BOWLER", "TEAM", "SCORES", "TSCORES", "AWARDS", "RULES"}); }

  // Runs the check with a rules editor that counts its calls.
  void run() {
    BOWLINIT([this] {
      ++editor_calls_;
      // A copy, because lines() goes on growing after the editor returns; comparing the two shows
      // whether the check wrote anything later.
      lines_at_editor_ = lines();
      row4_at_editor_ = console_.screen().row_text(4);
      if (s_.tables().exists("RULES.DBF")) {
        WorkArea& r = s_.tables().use("RULES.DBF");
        // A table without records gives -1, which cannot be taken for the starting score of 120.
        rules_at_editor_ = {r.rec_count(), r.rec_count() ? r.num("JDAVG") : -1};
        s_.tables().close(r);
      }
      // The switch has to be read here, while the check is running, since it is put back by the
      // time run() returns.
      deleted_hidden_at_editor_ = work_areas().hide_deleted();
    });
  }

  // The console lines written so far, in order.
  const std::vector<std::string>& lines() const { return console_.lines(); }

  bool exists(const std::string& name) const { return fs::exists(dir_.path() / name); }
  std::string bytes(const std::string& name) const {
    std::ifstream f(dir_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  void rename(const std::string& from, const std::string& to) {
    fs::rename(dir_.path() / from, dir_.path() / to);
  }

  // Each record's deleted mark and the named fields, read through the store.
  struct Rec {
    bool deleted;
    std::map<std::string, Value> v;
  };
  std::vector<Rec> read(const char* file, std::initializer_list<const char*> fields) {
    std::vector<Rec> out;
    WorkArea& a = s_.tables().use(file);
    // Going by record number reaches the records marked as deleted as well, so they count in the
    // size of the result.
    for (uint32_t r = 1; r <= a.rec_count(); ++r) {
      a.go_to(r);
      Rec rec{a.deleted(), {}};
      for (const char* f : fields) rec.v[f] = a.get(f);
      out.push_back(std::move(rec));
    }
    s_.tables().close(a);
    return out;
  }

  test::Session s_;
  test::ConsoleTranscript console_;
  test::TempDir dir_;
  int editor_calls_ = 0;
  std::vector<std::string> lines_at_editor_;
  std::string row4_at_editor_;
  std::pair<uint32_t, double> rules_at_editor_{0, -1};  // records, vacancy score
  // Starts as true so that only an editor that really ran with deleted records shown can make it
  // false.
  bool deleted_hidden_at_editor_ = true;
};

TEST_F(Bowlinit, FirstRunCreatesEverythingThenRunsTheRulesEditorAndPauses) {
  Screen& scr = console_.screen();
  scr.put(3, 0, "Earlier output", scr.attr());
  // The cursor is left at the end of the text on row 3, so the check's first line has to begin on
  // row 4.
  scr.set_cursor(3, 14);
  // Forgets the text just put on the screen, which would otherwise come before the expected lines.
  console_.clear_lines();
  run();
  EXPECT_EQ(lines_at_editor_, kFirstRunLines);
  EXPECT_EQ(lines(), kFirstRunLines) << "nothing more after the rules editor";
  EXPECT_EQ(row4_at_editor_.substr(0, 31), "Creating League Member Database")
      << "from the line after the cursor";
  EXPECT_EQ(editor_calls_, 1);
  EXPECT_EQ(rules_at_editor_, (std::pair<uint32_t, double>{1, 120})) << "the editor opens on the starting rules";
  // The test clock starts at 0 and one pause takes 3 seconds; a second pause would make it 6.
  EXPECT_DOUBLE_EQ(s_.clock().now(), 3.0) << "the pause comes after the rules editor, once";
  EXPECT_TRUE(console_.blank()) << "the screen is cleared after the pause";
  EXPECT_EQ(scr.row(), 0);
  EXPECT_EQ(scr.col(), 0);
  for (const char* f : {"BOWLER.DBF", "TEAM.DBF", "SCORES.DBF", "SCORESD.NTX", "TSCORES.DBF",
                        "TSCORESD.NTX", "AWARDS.DBF", "RULES.DBF"})
    EXPECT_TRUE(exists(f)) << f;
  const std::pair<const char*, int> counts[] = {{"BOWLER.DBF", 29}, {"TEAM.DBF", 18},
                                                {"SCORES.DBF", 12}, {"TSCORES.DBF", 14},
                                                {"AWARDS.DBF", 12}, {"RULES.DBF", 19}};
  for (auto [f, n] : counts) {
    WorkArea& a = s_.tables().use(f);
    EXPECT_EQ(a.field_count(), n) << f;
    // RULES is the one table that starts with a record, the starting rules; the others are created
    // empty.
    EXPECT_EQ(a.rec_count(), std::string(f) == "RULES.DBF" ? 1u : 0u) << f;
    s_.tables().close(a);
  }
}

TEST_F(Bowlinit, NewRulesRecordHoldsTheStartingValues) {
  run();
  auto recs = read("RULES.DBF", {"LNAME", "JDAVG", "SCRMARK", "SCRPERCENT", "MISPERCENT",
                                 "LMPERTEAM", "BKUPDRIVE", "BKUPPATH", "MINPERTEAM", "MISSPINS",
                                 "ALLOWPBQT", "ALLOWSPQT", "SNRLEAGUE", "PAGESIZE", "MINHCAP",
                                 "PRNPORT", "ESTABAVG", "DFLTAVGM", "DFLTAVGF"});
  ASSERT_EQ(recs.size(), 1u);
  // Text comes back padded to the width of its field, so an empty league name is 30 blanks and an
  // empty path 40, while "B:" fills its field. The percentages are stored as whole numbers, 90 and
  // not 0.9.
  const std::map<std::string, Value> want = {
      {"LNAME", std::string(30, ' ')}, {"JDAVG", 120.0},     {"SCRMARK", 200.0},
      {"SCRPERCENT", 90.0},            {"MISPERCENT", 90.0}, {"LMPERTEAM", 5.0},
      {"BKUPDRIVE", std::string("B:")}, {"BKUPPATH", std::string(40, ' ')},
      {"MINPERTEAM", 3.0},             {"MISSPINS", 0.0},    {"ALLOWPBQT", false},
      {"ALLOWSPQT", false},            {"SNRLEAGUE", false}, {"PAGESIZE", 62.0},
      {"MINHCAP", 0.0},                {"PRNPORT", 0.0},     {"ESTABAVG", 0.0},
      {"DFLTAVGM", 0.0},               {"DFLTAVGF", 0.0}};
  EXPECT_FALSE(recs[0].deleted);
  for (const auto& [f, v] : want) EXPECT_EQ(recs[0].v[f], v) << f;
}

TEST_F(Bowlinit, KeyEndsThePauseAndIsTaken) {
  // The key is waiting before the check starts, so the pause ends at once: the clock stays at 0
  // and the key is used up.
  s_.keys().push(Key::Enter);
  run();
  EXPECT_DOUBLE_EQ(s_.clock().now(), 0.0);
  EXPECT_EQ(s_.keys().left(), 0u);
}

TEST_F(Bowlinit, DeletedRecordsShownWhileItRunsAndTheSwitchPutBack) {
  // Both settings are tried, because a check that simply set the switch to one fixed value at its
  // end would pass with the other left out.
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden);
    s_.tables().set_hide_deleted(hidden);
    // Set again for each round, or the false left by the first round would hide an editor that did
    // not run in the second.
    deleted_hidden_at_editor_ = true;
    // Without a rules table the check creates one and opens the editor, which is where the switch
    // is looked at. In the first round there is no file yet and the removal does nothing.
    fs::remove(dir_.path() / "RULES.DBF");
    run();
    EXPECT_FALSE(deleted_hidden_at_editor_);
    EXPECT_EQ(s_.tables().hide_deleted(), hidden);
  }
}

TEST_F(Bowlinit, CurrentDatabaseIsLeftAloneWithoutAWordOrAPause) {
  need_readers();
  write_current_league();
  run();  // builds the two indexes
  ASSERT_EQ(lines(), (std::vector<std::string>{"Creating League Scores Date Index",
                                               "Creating League Team Scores Date Index"}));
  console_.clear_lines();
  // Taken after the first run, so the two new indexes belong to the state that must not change.
  // With names and contents in one map, a file added, removed or altered makes the comparison
  // fail.
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(dir_.path()))
    before[e.path().filename()] = bytes(e.path().filename());
  // The first run may already have moved the clock, so the second is measured from here and not
  // from 0.
  const double t0 = s_.clock().now();
  editor_calls_ = 0;

  run();
  EXPECT_TRUE(lines().empty()) ;
  EXPECT_DOUBLE_EQ(s_.clock().now(), t0) << "no pause";
  EXPECT_EQ(editor_calls_, 0) << "a 19-field rules table does not open the editor";
  std::map<std::string, std::string> after;
  for (const auto& e : fs::directory_iterator(dir_.path()))
    after[e.path().filename()] = bytes(e.path().filename());
  EXPECT_EQ(after, before) << "no file written, none left behind";
}

// A rules table that holds no live record (a first run cut short after the
// table was created, or its one record marked as deleted) gets the starting
// rules, and the real editor opens on them, as for a new league; the next
// start leaves it alone.
TEST_F(Bowlinit, RulesTableWithoutALiveRecordGetsTheStartingRulesAndTheEditor) {
  const struct {
    const char* name;
    // The text gives the table, its number of fields and its number of records: 16 fields and none
    // here.
    std::string old_layout;  // "RULES:16:0" written by the independent writer, "" for our own table
    bool deleted_record;     // one record, marked as deleted, before the check
    std::vector<std::string> lines;
  } cases[] = {
      {"empty current table", "", false, {}},
      {"only a deleted record", "", true, {}},
      {"empty 16-field table", "RULES:16:0", false,
       {"Your League Rules Database is being converted to Version 1.50"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.old_layout.empty() && !test::have_dbf_readers())
      GTEST_SKIP() << "python3-dbf and python3-dbfread are not installed";
    // With the other tables and both indexes made beforehand, the lines and pauses seen later can
    // come only from the rules table.
    run();  // everything else of the league in place
    fs::remove(dir_.path() / "RULES.DBF");
    if (!c.old_layout.empty()) {
      write({c.old_layout});
    } else {
      // This creates the table without a record, as a first run cut short would leave it.
      CRRULEDB();
      if (c.deleted_record) {
        WorkArea& r = s_.tables().use(kRulesFile);
        r.append_blank();
        // Name and average differ from the starting rules (150 against 120), so the checks below
        // can tell this record from the new one.
        r.set_str("LNAME", "Last Season");
        r.set_num("JDAVG", 150);
        r.set_deleted(true);
        r.commit();
      }
      s_.tables().close_all();
    }
    console_.clear_lines();
    const double t0 = s_.clock().now();

    // Without it the first letter typed would end the pause and be lost to the editor.
    s_.keys().pause();  // the conversion's pause runs out
    s_.keys().type("Gutter Gang");
    s_.keys().push({Key::PgDn, Key::Esc, Key::Esc, Key::Esc});
    BOWLINIT(BOWLRULE);
    EXPECT_EQ(s_.keys().left(), 0u) << "the editor ran";
    // What comes before the editor's first title line was written by the check; what follows
    // belongs to the editor's own pages.
    const auto editor = std::find_if(lines().begin(), lines().end(), [](const std::string& l) {
      return l.starts_with("Quillmoor's Laneroll - League Rules 1/4");
    });
    ASSERT_NE(editor, lines().end()) << "the editor's first page";
    EXPECT_EQ(std::vector<std::string>(lines().begin(), editor), c.lines) << "before the editor";
    // Only the conversion pauses, for 3 seconds; adding a record to a table of the current layout
    // takes no time.
    EXPECT_DOUBLE_EQ(s_.clock().now(), t0 + (c.old_layout.empty() ? 0 : 3)) << "no pause of a creation";

    auto recs = read("RULES.DBF", {"LNAME", "JDAVG", "LMPERTEAM", "BKUPDRIVE", "PAGESIZE"});
    // The deleted record is neither reused nor removed: the starting rules are appended after it,
    // which makes two records with the live one last.
    ASSERT_EQ(recs.size(), c.deleted_record ? 2u : 1u);
    const Rec& live = recs.back();
    EXPECT_FALSE(live.deleted);
    // The 11 letters and blanks of the name and 19 more blanks fill the 30 columns of the field.
    EXPECT_EQ(live.v.at("LNAME"), Value("Gutter Gang" + std::string(19, ' '))) << "the editor edits the live record";
    EXPECT_EQ(live.v.at("JDAVG"), Value(120.0));
    EXPECT_EQ(live.v.at("LMPERTEAM"), Value(5.0));
    EXPECT_EQ(live.v.at("BKUPDRIVE"), Value(std::string("B:")));
    EXPECT_EQ(live.v.at("PAGESIZE"), Value(62.0));
    if (c.deleted_record) {
      EXPECT_TRUE(recs[0].deleted);
      EXPECT_EQ(recs[0].v.at("LNAME"), Value("Last Season" + std::string(19, ' ')));
      EXPECT_EQ(recs[0].v.at("JDAVG"), Value(150.0));
    }

    console_.clear_lines();
    BOWLINIT(BOWLRULE);  // no keys: an editor would run out of them
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(read("RULES.DBF", {"LNAME"}).size(), recs.size()) << "no second record";
  }
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// A field name damaged in a table's header (its last letter made 'X'): the
// start-up check refuses the table as the league check judges it, naming
// the file, so that the alert names the repair; it changes nothing, and
// once the repair has written the header again the check goes through with
// the values kept.
TEST_F(Bowlinit, ADamagedFieldNameIsRefusedAsDamageThatTheRepairMends) {
  // Each table is damaged once in its current layout, in fields at different places, and BOWLER
  // once more in an earlier layout of 23 fields, at its last field.
  const struct {
    const char* file;
    int field;           // 1-based, in the table's own layout
    int old_fields = 0;  // an earlier layout of this many fields, 0 the current one
  } cases[] = {
      {"BOWLER.DBF", 2},  {"TEAM.DBF", 18}, {"SCORES.DBF", 5}, {"TSCORES.DBF", 8},
      {"AWARDS.DBF", 12}, {"RULES.DBF", 19}, {"BOWLER.DBF", 23, 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " field " + std::to_string(c.field));
    // Each case starts from an empty directory, so the damage and repair of the one before cannot
    // reach it.
    for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
    // Creates the whole league, so that the table damaged below is the only thing wrong with it.
    run();
    const std::string alias = std::string(c.file).substr(0, std::string(c.file).find('.'));
    if (c.old_fields) {
      fs::remove(dir_.path() / c.file);
      // The older table is the beginning of the current field list cut off after 23 fields.
      s_.tables().create_table(c.file, first_fields(bowler_fields(), c.old_fields));
    }
    Value kept;
    {
      WorkArea& a = s_.tables().use(c.file);
      // Only the rules table has a record after the first run; the others need one to hold the
      // value that must survive.
      if (a.rec_count() == 0) a.append_blank();
      if (a.field(c.field).type == FieldType::Numeric) {
        a.set_num(c.field, 7);
      } else {
        a.set_str(c.field, "Kept");
      }
      // Read back from the table instead of using the literal, so that the padding of a text field
      // is part of the comparison.
      kept = a.get(c.field);
      s_.tables().close_all();
    }
    std::string b = bytes(c.file);
    // A DBF header has 32 bytes before the field list and 32 for each field, so field n counted
    // from 1 begins at 32 x n: field 2 at byte 64. The name comes first in the entry and ends at a
    // zero byte.
    const std::size_t name_at = 32 * static_cast<std::size_t>(c.field);
    const std::size_t last = b.find('\0', name_at) - 1;
    // Changing one letter in place keeps the length of the name and the file, so nothing but the
    // name is wrong.
    b[last] = 'X';
    std::ofstream(dir_.path() / c.file, std::ios::binary | std::ios::trunc) << b;

    try {
      run();
      ADD_FAILURE() << "the table was taken";
    } catch (const Failure& f) {
      EXPECT_TRUE(f.error().damaged_table);
      EXPECT_EQ(f.error().file, c.file);
      // rfind with position 0 matches only at the start, so the message has to begin with these
      // words and the right field number; the rest is left open.
      EXPECT_EQ(f.error().message.rfind("the field list is damaged: field " + std::to_string(c.field) + " is ", 0),
                0u)
          << f.error().message;
    }
    s_.tables().close_all();
    // The bytes compared are those with the X in them, so an attempt by the check to mend the
    // header itself would show here.
    EXPECT_EQ(bytes(c.file), b) << "nothing written";
    EXPECT_TRUE(any_damage(check_league(s_.tables()))) << "the check agrees";

    repair_league(s_.tables(), s_.clock().today());
    // The same check that refused the table has to accept it now, and for the 23-field BOWLER that
    // includes dealing with the old layout.
    EXPECT_NO_THROW(run());
    WorkArea& a = s_.tables().use(c.file);
    a.go_to(1);
    EXPECT_EQ(a.get(c.field), kept) << "the value is read by its own name again";
    s_.tables().close_all();
  }
}

}  // namespace
}  // namespace lr
