// The start's look at the permanent indexes: a table or an index that
// something other than the program wrote gets that index checked, and
// built again when it no longer agrees; the program's own writes leave
// nothing to check.

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "db/bowlinit.h"
#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "platform/table/file_times.h"
#include "platform/table/workarea.h"
#include "support/console_transcript.h"
#include "support/league_fixtures.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

Date night(int week) { return Date::from_ymd(2026, 9, 1)->plus_days(7 * week); }

class IndexFreshness : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.tables().set_data_directory(dir_.str());
    BOWLINIT();
    post_night(0);
    console_.clear_lines();
  }

  // A night of three teams of two, posted through the table store with
  // SCORESD kept, as score entry does.
  void post_night(int week) {
    WorkArea& w = s_.tables().use(kScoresFile);
    attach_index(w, kScoresIndexFile, SCORESD_KEY);
    for (int team = 1; team <= 3; ++team)
      for (int pos = 1; pos <= 2; ++pos) {
        w.append_blank();
        w.set_date("SDATE", night(week));
        w.set_str("SGTYPE", "R");
        w.set_num("STNO", team);
        w.set_num("SPOSITION", pos);
        w.set_num("SBNO", team * 10 + pos);
      }
    s_.tables().close_all();
  }
  std::string bytes(const char* name) const {
    std::ifstream f(dir_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  // Runs a script of Debian's python3-dbf on the data directory's SCORES.DBF.
  void with_python_dbf(const std::string& body) {
    const fs::path script = dir_.path() / "change.py";
    std::ofstream(script) << "import dbf, sys\n"
                             "t = dbf.Table(sys.argv[1])\n"
                             "t.open(dbf.READ_WRITE)\n"
                          << body << "t.close()\n";
    const std::string cmd = "/usr/bin/python3 -W ignore '" + script.string() + "' '" +
                            (dir_.path() / "SCORES.DBF").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  // The record numbers SCORESD gives under a key, as the program reads them.
  std::vector<uint32_t> records_under(const std::string& key) {
    std::vector<uint32_t> out;
    WorkArea& w = s_.tables().use(kScoresFile);
    w.set_order(attach_index(w, kScoresIndexFile, SCORESD_KEY));
    for (w.seek(key); !w.eof() && scoresd_key(w.date("SDATE"), w.num("STNO"), w.num("SPOSITION"), w.num("SBNO"))
                                          .starts_with(key);
         w.skip())
      out.push_back(w.recno());
    s_.tables().close_all();
    return out;
  }
  const std::vector<std::string>& lines() const { return console_.lines(); }

  test::Session s_;
  test::ConsoleTranscript console_;
  test::TempDir dir_;
};

TEST_F(IndexFreshness, AnIndexAnotherProgramLeftBehindIsBuiltAgainAtTheStart) {
  if (!test::have_dbf_readers()) GTEST_SKIP() << "python3-dbf is not installed";
  // Record 2 (team 1, position 2) moves to team 7; SCORESD still has it
  // under team 1, and a sample of records misses it.
  with_python_dbf("with t[1] as r:\n    r.stno = 7\n");
  BOWLINIT();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "SCORES.DBF and its index SCORESD.NTX were not left in step: checking the index",
                         "the keys of 1 record do not match the table (the first is record 2)",
                         "SCORESD.NTX does not agree with SCORES.DBF: building it again"}));
  EXPECT_EQ(records_under(key_dtoc(night(0)) + key_str(7, 4, 0)), std::vector<uint32_t>{2});
  EXPECT_EQ(records_under(key_dtoc(night(0)) + key_str(1, 4, 0)), std::vector<uint32_t>{1});

  console_.clear_lines();
  BOWLINIT();
  EXPECT_TRUE(lines().empty()) << "the rebuilt index is as new as its table";
}

TEST_F(IndexFreshness, AnIndexThatStillAgreesIsKeptAndNotCheckedAgain) {
  const std::string index = bytes("SCORESD.NTX");
  const std::string table_path = (dir_.path() / "SCORES.DBF").string();
  const timespec later[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(*modified_ns(table_path) / 1'000'000'000 + 5), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, table_path.c_str(), later, 0), 0);  // a copy of the files, say
  BOWLINIT();
  EXPECT_EQ(lines(), std::vector<std::string>{
                         "SCORES.DBF and its index SCORESD.NTX were not left in step: checking the index"});
  EXPECT_TRUE(bytes("SCORESD.NTX") == index);
  console_.clear_lines();
  BOWLINIT();
  EXPECT_TRUE(lines().empty());
}

// Another league's index of the same size, copied over ours: a sample of
// records could miss it, the start does not.
TEST_F(IndexFreshness, AnotherLeaguesIndexCopiedInIsBuiltAgainAtTheStart) {
  test::TempDir other;
  {
    WorkAreas theirs;
    theirs.set_data_directory(other.str());
    install_work_areas(&theirs);
    CRSCDB();
    WorkArea& w = theirs.use(kScoresFile);
    attach_index(w, kScoresIndexFile, SCORESD_KEY);
    for (int team = 1; team <= 3; ++team)
      for (int pos = 1; pos <= 2; ++pos) {
        w.append_blank();
        w.set_date("SDATE", night(0));
        w.set_num("STNO", team);
        w.set_num("SPOSITION", pos);
        w.set_num("SBNO", team * 10 + pos + (team == 2 && pos == 1 ? 50 : 0));  // one member differs
      }
    theirs.close_all();
    install_work_areas(&s_.tables());
  }
  fs::copy_file(other.path() / "SCORESD.NTX", dir_.path() / "SCORESD.NTX", fs::copy_options::overwrite_existing);
  BOWLINIT();
  ASSERT_EQ(lines().size(), 3u);
  EXPECT_EQ(lines()[1], "the keys of 1 record do not match the table (the first is record 3)");
  EXPECT_EQ(records_under(key_dtoc(night(0)) + key_str(2, 4, 0) + key_str(1, 1, 0) + key_str(21, 4, 0)),
            std::vector<uint32_t>{3});
}

// A copy of the league that keeps the files' times is still in step.
TEST_F(IndexFreshness, ACopyThatKeepsTheTimesHasNothingToCheck) {
  test::TempDir copy;
  for (const auto& e : fs::directory_iterator(dir_.path()))
    fs::copy_file(e.path(), copy.path() / e.path().filename());
  for (const auto& e : fs::directory_iterator(dir_.path())) fs::last_write_time(copy.path() / e.path().filename(), fs::last_write_time(e.path()));
  s_.tables().set_data_directory(copy.str());
  BOWLINIT();
  EXPECT_TRUE(lines().empty());
}

TEST_F(IndexFreshness, WritesOfTheProgramLeaveNothingToCheck) {
  post_night(1);
  WorkArea& ts = s_.tables().use(kTScoresFile);
  ts.append_blank();  // a table written without its index attached counts as written behind it
  s_.tables().close_all();
  BOWLINIT();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "TSCORES.DBF and its index TSCORESD.NTX were not left in step: checking the index",
                         "TSCORESD.NTX: it holds 0 keys for 1 records",
                         "TSCORESD.NTX does not agree with TSCORES.DBF: building it again"}))
      << "SCORES, written with SCORESD attached, is not checked";
}

}  // namespace
}  // namespace lr
