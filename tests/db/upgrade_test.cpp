// Upgrades of tables in the layouts earlier versions wrote, as an
// independent dBASE writer makes them, and recovery from upgrades that were
// cut off at each point.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/bowlinit.h"
#include "db/keys.h"
#include "platform/table/ntx.h"
#include "platform/core/error.h"
#include "platform/table/workarea.h"
#include "support/console_transcript.h"
#include "support/league_fixtures.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

const char* const kScoresIndexLine = "Creating League Scores Date Index";
const char* const kTscoresIndexLine = "Creating League Team Scores Date Index";

// Writes the sample league, then lets the check build the indexes, so each
// test starts from a current data directory with nothing more to create.
class Upgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::have_dbf_readers()) GTEST_SKIP() << "python3-dbf and python3-dbfread are not installed";
    s_.tables().set_data_directory(dir_.str());
    write({"BOWLER", "TEAM", "SCORES", "TSCORES", "AWARDS", "RULES"});
    BOWLINIT();
    ASSERT_EQ(lines(), (std::vector<std::string>{kScoresIndexLine, kTscoresIndexLine}));
    console_.clear_lines();
    t0_ = s_.clock().now();
  }

  void write(std::initializer_list<std::string_view> wanted) {
    ASSERT_EQ(test::write_league_tables(dir_.str(), wanted), "");
  }
  // Writes one sample table under another file name.
  void write_as(std::string_view key_spec, const std::string& file) {
    test::TempDir side;
    ASSERT_EQ(test::write_league_tables(side.str(), {key_spec}), "");
    const std::string table(key_spec.substr(0, key_spec.find(':')));
    fs::copy_file(side.path() / (table + ".DBF"), dir_.path() / file,
                  fs::copy_options::overwrite_existing);
  }
  std::string check(std::initializer_list<std::string_view> wanted) {
    return test::check_league_tables(dir_.str(), wanted);
  }

  void run() {
    BOWLINIT([this] { ++editor_calls_; });
  }
  // Tables were written here without their indexes: a start checks those
  // indexes and builds them again, as the next case expects to find them.
  void written_behind_indexes() {
    run();
    console_.clear_lines();
    t0_ = s_.clock().now();
  }
  const std::vector<std::string>& lines() const { return console_.lines(); }
  double waited() { return s_.clock().now() - t0_; }

  bool exists(const std::string& name) const { return fs::exists(dir_.path() / name); }
  std::string bytes(const std::string& name) const {
    std::ifstream f(dir_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  // Data-directory files other than the league's own.
  std::vector<std::string> strays() const {
    static const std::vector<std::string> own = {"BOWLER.DBF", "TEAM.DBF", "SCORES.DBF",
                                                 "SCORESD.NTX", "TSCORES.DBF", "TSCORESD.NTX",
                                                 "AWARDS.DBF", "RULES.DBF"};
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      std::string n = e.path().filename();
      if (std::find(own.begin(), own.end(), n) == own.end()) out.push_back(n);
    }
    return out;
  }

  // The record numbers of an index file in key order; empty when it is
  // missing or does not hold one key per record of its table.
  std::vector<uint32_t> index_order(const std::string& file, const KeyDef& key, uint64_t records) {
    ntx::OpenResult r = ntx::Index::open_file((dir_.path() / file).string(), file, key.key_spec(),
                                              {.expected_keys = records, .table_records = records});
    std::vector<uint32_t> out;
    if (r.status != ntx::OpenStatus::Ok) return out;
    for (r.index->top(); !r.index->eof(); r.index->skip(1)) out.push_back(r.index->recno());
    return out;
  }

  test::Session s_;
  test::ConsoleTranscript console_;
  test::TempDir dir_;
  double t0_ = 0;
  int editor_calls_ = 0;
};

// Values read through our own store: each field is either one value for
// every record or one per record.
using FieldValues = std::vector<std::pair<const char*, std::vector<Value>>>;

struct UpgradeCase {
  const char* key_spec;  // table and old field count
  const char* file;
  const char* message;
  const char* index_line;  // the index rebuilt afterwards, or nullptr
  std::vector<bool> deleted;
  FieldValues values;
  std::vector<uint32_t> index_order = {};  // of the rebuilt index
};

std::vector<Value> nums(std::initializer_list<double> v) { return {v.begin(), v.end()}; }
const Value kZero = 0.0;

const UpgradeCase kUpgrades[] = {
    {"BOWLER:22", "BOWLER.DBF", "Your League Members database is being converted to Version 1.10",
     nullptr, {false, true, false, false},
     {{"BNO", nums({1, 2, 3, 4})}, {"BSTARTAVG", nums({148.5, 139, 160.2, 171})},
      {"BLYRHCAP", {kZero}}, {"BLOGAME", {999.0}}, {"BLOGAMEH", {999.0}},
      {"BLOSERIES", {9999.0}}, {"BLOSERIESH", {9999.0}},
      {"BABCWIBCNO", {std::string(9, ' ')}}, {"BPOSITION", {kZero}}}},
    {"BOWLER:23", "BOWLER.DBF", "Your League Members database is being converted to Version 1.40",
     nullptr, {false, true, false, false},
     {{"BNO", nums({1, 2, 3, 4})}, {"BLYRHCAP", nums({46, 55, 36, 26})},
      {"BLOGAME", {999.0}}, {"BLOGAMEH", {999.0}}, {"BLOSERIES", {9999.0}},
      {"BLOSERIESH", {9999.0}}, {"BABCWIBCNO", {std::string(9, ' ')}}, {"BPOSITION", {kZero}}}},
    {"TEAM:10", "TEAM.DBF", "Your League Team database is being converted to Version 1.40",
     nullptr, {false, true, false},
     {{"TNO", nums({1, 2, 3})}, {"TPTSYTD", nums({10.5, 4, 3.5})},
      {"THIGAME", {kZero}}, {"THIGAMEH", {kZero}}, {"THISERIES", {kZero}},
      {"THISERIESH", {kZero}}, {"TLOGAME", {9999.0}}, {"TLOGAMEH", {9999.0}},
      {"TLOSERIES", {9999.0}}, {"TLOSERIESH", {9999.0}}}},
    {"SCORES:11", "SCORES.DBF", "Your League Scores Database is being converted to Version 1.40",
     kScoresIndexLine, {false, false, true, false, false},
     {{"SBNO", nums({1, 3, 2, 0, 4})}, {"SPOSITION", {kZero}}},
     // By date (blank first), team, the positions now all 0, member.
     {5, 3, 4, 1, 2}},
    {"TSCORES:10", "TSCORES.DBF",
     "Your League Team Scores Database is being converted to Version 1.50", kTscoresIndexLine,
     {false, true, false, false},
     {{"TSTNO", nums({1, 2, 3, 3})}, {"TSPOINTS", nums({7, 4, 0, 0})},
      {"TSPOINTS1", {kZero}}, {"TSPOINTS2", {kZero}}, {"TSPOINTS3", {kZero}},
      {"TSPOINTSB", {kZero}}},
     {4, 2, 1, 3}},
    {"RULES:8", "RULES.DBF", "Your League Rules Database is being converted to Version 1.30",
     nullptr, {false},
     {{"LMPERTEAM", {4.0}}, {"BKUPPATH", {std::string("\\LEAGUE") + std::string(33, ' ')}},
      {"MINPERTEAM", {kZero}}, {"MISSPINS", {kZero}}, {"ALLOWPBQT", {false}},
      {"ALLOWSPQT", {false}}, {"SNRLEAGUE", {false}}, {"PAGESIZE", {62.0}}, {"MINHCAP", {kZero}},
      {"PRNPORT", {kZero}}, {"ESTABAVG", {kZero}}, {"DFLTAVGM", {kZero}}, {"DFLTAVGF", {kZero}}}},
    {"RULES:13", "RULES.DBF", "Your League Rules Database is being converted to Version 1.32",
     nullptr, {false},
     {{"MINPERTEAM", {2.0}}, {"MISSPINS", {10.0}}, {"ALLOWPBQT", {true}}, {"SNRLEAGUE", {true}},
      {"PAGESIZE", {62.0}}, {"MINHCAP", {kZero}}, {"PRNPORT", {kZero}}, {"ESTABAVG", {kZero}},
      {"DFLTAVGM", {kZero}}, {"DFLTAVGF", {kZero}}}},
    {"RULES:16", "RULES.DBF", "Your League Rules Database is being converted to Version 1.50",
     nullptr, {false},
     {{"PAGESIZE", {66.0}}, {"PRNPORT", {2.0}}, {"ESTABAVG", {kZero}}, {"DFLTAVGM", {kZero}},
      {"DFLTAVGF", {kZero}}}},
};

TEST_F(Upgrade, EachOldLayoutIsConvertedOnceKeepingEveryRecord) {
  for (const UpgradeCase& c : kUpgrades) {
    SCOPED_TRACE(c.key_spec);
    write({c.key_spec});
    console_.clear_lines();
    t0_ = s_.clock().now();
    editor_calls_ = 0;

    run();
    std::vector<std::string> want = {c.message};
    if (c.index_line) want.push_back(c.index_line);
    EXPECT_EQ(lines(), want) ;
    // The message's pause, and the final one only when an index was made.
    EXPECT_DOUBLE_EQ(waited(), c.index_line ? 6.0 : 3.0);
    EXPECT_EQ(editor_calls_, std::string(c.file) == "RULES.DBF" ? 1 : 0);
    EXPECT_EQ(check({c.key_spec}), "") << "read back by dbfread";
    EXPECT_EQ(strays(), std::vector<std::string>{}) << "work files erased";

    WorkArea& a = s_.tables().use(c.file);
    ASSERT_EQ(a.rec_count(), c.deleted.size());
    for (uint32_t r = 1; r <= a.rec_count(); ++r) {
      a.go_to(r);
      EXPECT_EQ(a.deleted(), c.deleted[r - 1]) << "record " << r;
      for (const auto& [field, v] : c.values)
        EXPECT_EQ(a.get(field), v.size() == 1 ? v[0] : v[r - 1]) << field << " of record " << r;
    }
    s_.tables().close_all();

    // Converted once: the next start finds nothing to do.
    console_.clear_lines();
    t0_ = s_.clock().now();
    editor_calls_ = 0;
    run();
    EXPECT_TRUE(lines().empty()) ;
    EXPECT_DOUBLE_EQ(waited(), 0.0);
    EXPECT_EQ(editor_calls_, 0);

    write({std::string_view(c.key_spec).substr(0, std::string_view(c.key_spec).find(':'))});
    written_behind_indexes();
  }
}

TEST_F(Upgrade, EveryOldTableAtOnceInStepOrder) {
  write({"BOWLER:22", "TEAM:10", "SCORES:11", "TSCORES:10", "RULES:8"});
  run();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Your League Members database is being converted to Version 1.10",
                         "Your League Team database is being converted to Version 1.40",
                         "Your League Scores Database is being converted to Version 1.40",
                         kScoresIndexLine,
                         "Your League Team Scores Database is being converted to Version 1.50",
                         kTscoresIndexLine,
                         "Your League Rules Database is being converted to Version 1.30"}))
      ;
  EXPECT_EQ(editor_calls_, 1);
  EXPECT_EQ(check({"BOWLER:22", "TEAM:10", "SCORES:11", "TSCORES:10", "RULES:8", "AWARDS"}), "");
}

// What an upgrade cut off at some point leaves in the data directory, for
// one table: how its work file and the table itself look.
struct Interrupted {
  const char* what;
  const char* work;   // key_spec of the work file's contents, or nullptr for none
  const char* table;  // key_spec of the table's contents, or nullptr when it is missing
  bool rebuilt;       // the upgrade is redone (message shown)
  int table_records = -1;  // records the table holds when it is partly filled
};

// The tests below run each state for each of these tables.
struct Subject {
  const char* name;
  const char* old_spec;
  const char* work_file;
  const char* message;
  const char* index_line;
  int records;  // in the sample table
};

const Subject kSubjects[] = {
    {"BOWLER", "BOWLER:22", "OLDM$$$$.DBF",
     "Your League Members database is being converted to Version 1.10", nullptr, 4},
    {"TSCORES", "TSCORES:10", "OLDS$$$$.DBF",
     "Your League Team Scores Database is being converted to Version 1.50", kTscoresIndexLine, 4},
    {"RULES", "RULES:13", "OLDR$$$$.DBF",
     "Your League Rules Database is being converted to Version 1.32", nullptr, 1},
};

// "old" is the old layout with every sample record, "old:N" its first N
// records; "new" and "new:N" the same in the current layout.
std::string key_spec(const Subject& s, std::string_view shape) {
  const bool old = shape.substr(0, 3) == "old";
  std::string out = old ? std::string(s.old_spec) : std::string(s.name) + ":";
  if (auto colon = shape.find(':'); colon != std::string_view::npos)
    out += ":" + std::string(shape.substr(colon + 1));
  return out;
}

TEST_F(Upgrade, InterruptedUpgradeIsSettledWithoutLosingARecord) {
  const Interrupted states[] = {
      {"table erased after the work file was complete", "old", nullptr, true},
      {"new table created empty", "old", "new:0", true},
      {"new table part-filled", "old", "new:1", true, 1},
      {"work file cut short, table untouched", "old:0", "old", true},
      {"work file complete, table untouched", "old", "old", true},
      {"upgrade finished, work file not yet erased", "old", "new", false},
  };
  for (const Subject& subj : kSubjects) {
    for (const Interrupted& st : states) {
      SCOPED_TRACE(std::string(subj.name) + ": " + st.what);
      if (st.table_records >= subj.records) continue;  // cannot be short of records
      fs::remove(dir_.path() / (std::string(subj.name) + ".DBF"));
      if (st.table) write({key_spec(subj, st.table)});
      write_as(key_spec(subj, st.work), subj.work_file);
      const std::string before = st.table ? bytes(std::string(subj.name) + ".DBF") : "";
      console_.clear_lines();
      editor_calls_ = 0;

      run();
      std::vector<std::string> want;
      if (st.rebuilt) want.push_back(subj.message);
      if (subj.index_line) want.push_back(subj.index_line);
      EXPECT_EQ(lines(), want) ;
      EXPECT_EQ(check({st.rebuilt ? subj.old_spec : subj.name}), "");
      EXPECT_EQ(strays(), std::vector<std::string>{});
      EXPECT_EQ(editor_calls_, st.rebuilt && std::string(subj.name) == "RULES" ? 1 : 0);
      if (!st.rebuilt) {
        EXPECT_EQ(bytes(std::string(subj.name) + ".DBF"), before) << "a finished table is not touched";
      }
    }
  }
}

// A work file that an earlier run left years ago (an old copy of the
// scores, say, beside a table emptied at a new season and filled again) is
// no interrupted upgrade of the table beside it: the table holds records
// the work file does not, so neither file is touched.
TEST_F(Upgrade, WorkFileDisagreeingWithItsTableIsLeftAlone) {
  struct Stale {
    const Subject& subject;
    const char* field;  // changed in the table's first record
    Value value;
  };
  const Stale cases[] = {
      {kSubjects[0], "BNAME", std::string("Someone Else")},
      {kSubjects[1], "TSCORE1", 1.0},
      {kSubjects[2], "LNAME", std::string("This Season's League")},
  };
  for (const Stale& c : cases) {
    const std::string table = std::string(c.subject.name) + ".DBF";
    SCOPED_TRACE(table);
    write({key_spec(c.subject, c.subject.records > 1 ? "new:1" : "new")});
    {
      WorkArea& a = s_.tables().use(table);
      a.go_to(1);
      a.put(c.field, c.value);
      s_.tables().close_all();
    }
    written_behind_indexes();
    write_as(key_spec(c.subject, "old"), c.subject.work_file);
    const std::string before = bytes(table), work = bytes(c.subject.work_file);
    console_.clear_lines();
    editor_calls_ = 0;

    run();
    EXPECT_EQ(lines(), std::vector<std::string>{});
    EXPECT_EQ(bytes(table), before);
    EXPECT_EQ(bytes(c.subject.work_file), work);
    EXPECT_EQ(editor_calls_, 0);
    fs::remove(dir_.path() / c.subject.work_file);
  }
}

TEST_F(Upgrade, HalfBuiltFilesBesideAnOldTableAreDropped) {
  write({"BOWLER:23"});
  write_as("BOWLER::2", "NEWM$$$$.DBF");
  write_as("BOWLER:23:1", "TMPM$$$$.DBF");
  run();
  EXPECT_EQ(lines(), std::vector<std::string>{
                         "Your League Members database is being converted to Version 1.40"});
  EXPECT_EQ(check({"BOWLER:23"}), "");
  EXPECT_EQ(strays(), std::vector<std::string>{});
}

TEST_F(Upgrade, TableWithALowerCaseNameIsUpgradedInPlace) {
  // Directories copied from a diskette often spell their files in lower case.
  fs::remove(dir_.path() / "TEAM.DBF");
  write_as("TEAM:10", "team.dbf");
  run();
  EXPECT_EQ(lines(), std::vector<std::string>{
                         "Your League Team database is being converted to Version 1.40"});
  EXPECT_FALSE(exists("TEAM.DBF")) << "no second team table beside the first";
  WorkArea& a = s_.tables().use("team.dbf");
  EXPECT_EQ(a.field_count(), 18);
  EXPECT_EQ(a.rec_count(), 3u);
  s_.tables().close_all();
  EXPECT_EQ(strays(), std::vector<std::string>{"team.dbf"});
}

TEST_F(Upgrade, TeamScoresWorkFileIsSettledBeforeScoresNeedsTheSameName) {
  // Both upgrades use OLDS$$$$.DBF: the one left by team scores must be
  // settled before the scores upgrade writes its own.
  fs::remove(dir_.path() / "TSCORES.DBF");
  write_as("TSCORES:10", "OLDS$$$$.DBF");
  write({"SCORES:11"});
  run();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Your League Team Scores Database is being converted to Version 1.50",
                         "Your League Scores Database is being converted to Version 1.40",
                         kScoresIndexLine, kTscoresIndexLine}))
      ;
  EXPECT_EQ(check({"SCORES:11", "TSCORES:10"}), "");
  EXPECT_EQ(strays(), std::vector<std::string>{});
}

TEST_F(Upgrade, WorkFileOfNoKnownTableIsNeverOverwritten) {
  // An OLDM$$$$.DBF with a team layout: not a members work file.
  write_as("TEAM:10", "OLDM$$$$.DBF");
  const std::string work = bytes("OLDM$$$$.DBF");
  run();  // members are current: nothing to do, the file stays
  EXPECT_TRUE(lines().empty()) ;
  EXPECT_EQ(bytes("OLDM$$$$.DBF"), work);

  write({"BOWLER:22"});
  const std::string old = bytes("BOWLER.DBF");
  EXPECT_THROW(run(), Failure);
  s_.tables().close_all();
  EXPECT_EQ(bytes("OLDM$$$$.DBF"), work);
  EXPECT_EQ(bytes("BOWLER.DBF"), old);
}

// A work file that an earlier run cut short while it wrote it cannot be
// read; the table beside it was not touched yet, so the start goes on and
// leaves the work file as it is. Without the table, the work file may hold
// the only copy of its records: the start stops and names it.
TEST_F(Upgrade, DamagedWorkFileStopsTheStartOnlyWhenItsTableIsMissing) {
  struct Case {
    const char* work;
    const char* table;
    bool table_there;
  };
  const Case cases[] = {
      {"OLDS$$$$.DBF", "TSCORES.DBF", true},
      {"OLDT$$$$.DBF", "TEAM.DBF", true},
      {"OLDT$$$$.DBF", "TEAM.DBF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.work) + (c.table_there ? " beside " : " without ") + c.table);
    write({"BOWLER", "TEAM", "SCORES", "TSCORES", "AWARDS", "RULES"});
    write_as(std::string(c.work) == "OLDS$$$$.DBF" ? "TSCORES:10" : "TEAM:10", c.work);
    fs::resize_file(dir_.path() / c.work, fs::file_size(dir_.path() / c.work) - 40);
    if (!c.table_there) fs::remove(dir_.path() / c.table);
    const std::string work = bytes(c.work);
    const std::string table = c.table_there ? bytes(c.table) : "";
    console_.clear_lines();
    if (c.table_there) {
      EXPECT_NO_THROW(run());
      EXPECT_EQ(bytes(c.table), table);
    } else {
      try {
        run();
        ADD_FAILURE() << "the start went on";
      } catch (const Failure& f) {
        EXPECT_EQ(f.error().file, c.work);
      }
      EXPECT_FALSE(exists(c.table)) << "no empty table made over the records the work file holds";
    }
    s_.tables().close_all();
    EXPECT_EQ(bytes(c.work), work);
    fs::remove(dir_.path() / c.work);
  }
}

TEST_F(Upgrade, DamagedOldTableReachesTheErrorHandlerAndIsNotWritten) {
  write({"TEAM:10"});
  fs::resize_file(dir_.path() / "TEAM.DBF", fs::file_size(dir_.path() / "TEAM.DBF") - 40);
  const std::string old = bytes("TEAM.DBF");
  EXPECT_THROW(run(), Failure);
  s_.tables().close_all();
  EXPECT_EQ(bytes("TEAM.DBF"), old);
  EXPECT_FALSE(exists("OLDT$$$$.DBF"));
}

}  // namespace
}  // namespace lr
