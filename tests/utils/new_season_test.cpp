/*
 * Runs the change to a new season on a seeded league and compares the tables before and after.
 * Members and teams are read record by record into maps, while the emptied tables are compared
 * byte for byte with copies that were zapped in place. Other tests cancel the run, break it off at
 * each disk operation or damage one table, and then compare snapshots of the data directory.
 * Tables must be closed before such a comparison, so the helpers close all of them before they
 * return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "league/settings.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/table/file_swap.h"
#include "platform/table/ntx.h"
#include "platform/table/transaction.h"
#include "platform/ui/value.h"
#include "utility_league.h"
#include "utils/utils.h"

namespace lr::test {
namespace {

namespace fs = std::filesystem;

// The defaults describe a member without team, games or averages, so a test names just the values
// it is about.
struct Member {
  std::string name, type = "R";
  double team = 0, position = 0, average = 0, handicap = 0, games = 0, start_avg = 0, last_hcap = 0;
};

class NewSeason : public UtilityLeague {
 protected:
  NewSeason() { seed_league(); }
  void add_member(const Member& m) {
    WorkArea& b = s.tables().use("BOWLER");
    b.append_blank();
    // The defaults for a new member go in first and the test's values after them; the other way
    // round they would be overwritten. The high and low scores set below differ from what a reset
    // leaves, so a field that was passed over shows up.
    fill_new_bowler(b, *Date::from_ymd(2026, 3, 1));
    b.set_str("BNAME", m.name);
    b.set_str("BSTREET", "1 Main St");
    b.set_str("BTYPE", m.type);
    b.set_num("BTEAMNO", m.team);
    b.set_num("BPOSITION", m.position);
    b.set_num("BAVG", m.average);
    b.set_num("BHCAP", m.handicap);
    b.set_num("BNGAMES", m.games);
    b.set_num("BSTARTAVG", m.start_avg);
    b.set_num("BLYRHCAP", m.last_hcap);
    b.set_num("BHIGAME", 245);
    b.set_num("BLOGAME", 120);
    b.set_num("BLOSERIES", 400);
    s.tables().close_all();
  }
  // Every record of a table from its file: field name to value.
  std::vector<std::map<std::string, Value>> rows(const char* table) {
    // No index is attached, so the records come in file order and entry i is record i + 1. Deleted
    // records are included, which the test with the deleted team relies on. Records and fields
    // both count from 1.
    WorkArea& a = s.tables().use(table);
    std::vector<std::map<std::string, Value>> out;
    for (uint32_t r = 1; r <= a.rec_count(); ++r) {
      a.go_to(r);
      std::map<std::string, Value> row;
      for (int i = 1; i <= a.field_count(); ++i) row[a.field(i).name] = a.get(i);
      out.push_back(row);
    }
    s.tables().close_all();
    return out;
  }
  void run_reset() {
    keys.push(Key::Enter);  // Enter alone is yes
    start_new_season();
  }
};

double num(const std::map<std::string, Value>& r, const char* f) { return as_number(r.at(f)); }
// Character fields are padded with blanks to their full width, so these are trimmed before
// comparing. Both helpers use at(), which throws for a field name the table does not have instead
// of comparing an empty value.
std::string str(const std::map<std::string, Value>& r, const char* f) { return rtrim(as_text(r.at(f))); }

TEST_F(NewSeason, MembersCarryLastSeasonsAverageAndHandicapOverAndStartAgain) {
  // The seeded league already has three members, so these four become records 4 to 7, which are
  // entries 3 to 6 in the cases below.
  add_member({.name = "Ann Season", .team = 2, .position = 3, .average = 187.6667, .handicap = 11, .games = 72,
              .start_avg = 150, .last_hcap = 40});                                          // member 4
  add_member({.name = "Never Bowled", .team = 1, .position = 4, .start_avg = 160.5, .last_hcap = 35});  // 5
  add_member({.name = "Gone Away", .type = "I", .average = 140.25, .handicap = 54, .games = 12});     // 6
  add_member({.name = "Old Handicap", .type = "S", .average = 0, .handicap = 30, .start_avg = 155});  // 7
  const auto before = rows("BOWLER");
  run_reset();
  const auto after = rows("BOWLER");
  ASSERT_EQ(after.size(), before.size());
  // Last season's average is rounded to one decimal and becomes the starting average: 187.6667
  // gives 187.7 and 140.25 gives 140.3. The current handicap becomes last year's handicap. Both
  // replace whatever stood there, so 160.5 and 35 turn into 0 for the member who never bowled.
  // Type, team and position stay.
  const struct {
    std::size_t at;
    double start_avg, last_hcap;
    const char* type;
    double team, position;
  } cases[] = {
      {3, 187.7, 11, "R", 2, 3},
      {4, 0, 0, "R", 1, 4},    // no average of his own: last year's is 0, whatever it was
      {5, 140.3, 54, "I", 0, 0},
      {6, 0, 30, "S", 0, 0},   // the old handicap even without games
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(str(before[c.at], "BNAME"));
    const auto& r = after[c.at];
    EXPECT_DOUBLE_EQ(num(r, "BSTARTAVG"), c.start_avg);
    EXPECT_EQ(num(r, "BLYRHCAP"), c.last_hcap);
    EXPECT_EQ(str(r, "BTYPE"), c.type);
    EXPECT_EQ(num(r, "BTEAMNO"), c.team);
    EXPECT_EQ(num(r, "BPOSITION"), c.position);
    for (const char* f : {"BAVG", "BHCAP", "BNGAMES", "BHIGAME", "BHISERIES", "BHIGAMEH", "BHISERIESH"})
      EXPECT_EQ(num(r, f), 0) << f;
    // The lows restart above any score a game can bring without handicap, which is at most 300, so
    // the first real score can replace them. A low of 0 could never be beaten.
    for (const char* f : {"BLOGAME", "BLOGAMEH"}) EXPECT_EQ(num(r, f), 999) << f;
    for (const char* f : {"BLOSERIES", "BLOSERIESH"}) EXPECT_EQ(num(r, f), 9999) << f;
    EXPECT_EQ(as_date(r.at("BLUDATE")), Session::default_today());
    // Number, name, address and the other personal fields must be equal to their old values,
    // blanks included.
    for (const char* f : {"BNO", "BNAME", "BSTREET", "BCITYPROV", "BABCWIBCNO", "BSEX", "BHAREACD", "BHPHONE"})
      EXPECT_EQ(r.at(f), before[c.at].at(f)) << f;
  }
}

TEST_F(NewSeason, TeamsStartAgainWithTheirNamesAndDeletedTeamsAreLeftAlone) {
  {
    // The deleted team gets points other than 0, so a reset that did not skip it would change the
    // record. With two seeded teams it becomes record 3.
    WorkArea& t = s.tables().use("TEAM");
    t.append_blank();
    fill_new_team(t, *Date::from_ymd(2026, 1, 5));
    t.set_str("TNAME", "Folded");
    t.set_num("TPTSQ2", 8);
    t.set_deleted(true);
    s.tables().close_all();
  }
  const auto before = rows("TEAM");
  run_reset();
  const auto after = rows("TEAM");
  ASSERT_EQ(after.size(), 3u);
  // Covers the two live teams only. All four team lows restart at 9999, unlike a member's low
  // game, which restarts at 999.
  for (std::size_t i = 0; i < 2; ++i) {
    for (const char* f : {"TAVG", "THCAP", "TPTSQ1", "TPTSQ2", "TPTSQ3", "TPTSQ4", "TPTSYTD", "THIGAME",
                          "THIGAMEH", "THISERIES", "THISERIESH"})
      EXPECT_EQ(num(after[i], f), 0) << f;
    for (const char* f : {"TLOGAME", "TLOGAMEH", "TLOSERIES", "TLOSERIESH"}) EXPECT_EQ(num(after[i], f), 9999) << f;
    EXPECT_EQ(after[i].at("TNAME"), before[i].at("TNAME"));
    EXPECT_EQ(after[i].at("TNO"), before[i].at("TNO"));
    EXPECT_EQ(as_date(after[i].at("TLUDATE")), Session::default_today());
  }
  // Compares the whole record, so the update date must not have moved either.
  EXPECT_EQ(after[2], before[2]) << "a deleted team keeps its old values";
}

TEST_F(NewSeason, ScoresTeamScoresAndAwardsAreEmptiedWithTheirIndexesAndTheRulesUntouched) {
  // The tables as a zap in place leaves them, for comparison.
  const std::string zapped = tree.host("zapped").string();
  fs::create_directories(zapped);
  // The copies are taken before the reset and emptied separately. Comparing whole files later
  // covers the headers as well as the lack of records.
  for (const char* t : {"SCORES.DBF", "TSCORES.DBF", "AWARDS.DBF"}) {
    fs::copy_file(tree.host(std::string("c/league/") + t), zapped + "/" + t);
    WorkArea& a = s.tables().use(zapped + "/" + t, "Z");
    a.zap();
    s.tables().close_all();
  }
  const std::string rules = tree.read_file("c/league/RULES.DBF");
  run_reset();
  for (const char* t : {"SCORES.DBF", "TSCORES.DBF", "AWARDS.DBF"})
    EXPECT_EQ(tree.read_file(std::string("c/league/") + t), tree.read_file(std::string("zapped/") + t)) << t;
  EXPECT_EQ(tree.read_file("c/league/RULES.DBF"), rules);
  // The index files must exist and open as valid for a table of 0 records with 0 keys. An index
  // left from the old season would not match those counts.
  for (const auto& [file, key] : {std::pair{"SCORESD.NTX", &SCORESD_KEY}, std::pair{"TSCORESD.NTX", &TSCORESD_KEY}}) {
    const auto r = ntx::Index::open_file(tree.host(std::string("c/league/") + file).string(), file, key->key_spec(),
                                         {.expected_keys = 0, .table_records = 0});
    EXPECT_EQ(r.status, ntx::OpenStatus::Ok) << file << ": " << r.reason;
  }
  // The score listing of any night finds nothing.
  WorkArea& sc = s.tables().use("SCORES");
  // The search goes through the index just checked, so an old entry in it would be found here.
  sc.set_order(attach_index(sc, kScoresIndexFile, SCORESD_KEY));
  EXPECT_FALSE(sc.seek("26.09.01"));
  s.tables().close_all();
  EXPECT_EQ(s.row(22), centred("All databases are ready for a new season"));
  const std::vector<std::string> steps = {
      "Warning ... Databases are about to be reset. Last Season's data will be lost.",
      "Scoring database is being cleared",     "Team Scoring database is being cleared",
      "Awards Database is being cleared",      "League Member Database is being reset",
      "League Team Database is being reset"};
  std::vector<std::string> shown;
  for (const std::string& l : error_line_log)
    if (!l.empty()) shown.push_back(l);
  EXPECT_EQ(shown, steps);
  for (const auto& e : fs::directory_iterator(tree.host("c/league")))
    EXPECT_NE(e.path().filename().string().front(), '.') << "left behind: " << e.path();
}

TEST_F(NewSeason, NoOrEscCancelsAndTouchesNothing) {
  // The letter needs Enter to confirm it, while Esc works alone; that is why a second key is
  // queued for one of them only.
  for (Key k : {key_of('n'), Key::Esc}) {
    const Files before = snapshot(data_dir());
    RecordingKeys r(s);
    r.push(k);
    if (k != Key::Esc) r.push(Key::Enter);
    start_new_season();
    // The result 0 is the position of the first recorded screen, so the warning stood there before
    // any key was taken.
    EXPECT_EQ(r.find(24, 0, centred("Press Y to reset last season's data or Esc to exit")), 0);
    EXPECT_EQ(s.row(22), centred("Database setup for a new season cancelled"));
    EXPECT_EQ(snapshot(data_dir()), before);
  }
}

TEST_F(NewSeason, ThePausesAreOneSecondEachAndTwoAtTheEnd) {
  const double start = s.clock().now();
  run_reset();
  // Seven seconds in all, which matches one for each of the five tables cleared or reset and two
  // for the closing message.
  EXPECT_DOUBLE_EQ(s.clock().now() - start, 5 * 1 + 2);
}

// A crash at any disk operation of the new season leaves the old season
// whole or the new one ready, never some tables reset and others not.
TEST_F(NewSeason, ACrashAtAnyWriteLeavesTheOldSeasonOrTheNewOne) {
  // The keys are created inside the lambda, so every run of it finds its own Enter waiting.
  expect_each_crash_leaves_before_or_after([&] {
    RecordingKeys k(s);
    k.push(Key::Enter);
    start_new_season();
  });
}

}  // namespace
}  // namespace lr::test

namespace lr::test {
namespace {

TEST_F(NewSeason, DamagedTableIsToldByNameAndNothingIsReset) {
  // TEAM is the last table in the order of the messages. Were each table changed as its turn came,
  // the four before it would already be reset when the damage is met, and the snapshot would
  // differ. The snapshot is taken after the damage, so it includes the broken file.
  tree.write_file("c/league/TEAM.DBF", "not a table");
  const Files before = snapshot(data_dir());
  keys.push(Key::Enter);
  try {
    start_new_season();
    FAIL() << "no error";
  } catch (const Failure& f) {
    EXPECT_EQ(f.error().file, "TEAM.DBF") << f.error().text();
  }
  EXPECT_EQ(snapshot(data_dir()), before) << "the tables before it are not reset either";
}

}  // namespace
}  // namespace lr::test
