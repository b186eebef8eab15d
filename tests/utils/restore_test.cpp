/*
 * Runs restore_databases() on a temporary league and checks the files, screen rows and keys it
 * leaves behind. The fixture copies the seeded tables to B: as .BAK files, then changes two tables
 * and plants stale index files, so that a restore has something to undo. The tests alter the
 * backups or the backup path where needed, queue the keys the dialogue waits for and run the
 * restore. They then compare bytes, inodes, indexes and messages; a program end arrives as an
 * EndProgram exception and is treated as a result. Directory snapshots show that a refused restore
 * changed no file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "kit/program_end.h"
#include "platform/core/error.h"
#include "league/settings.h"
#include "platform/table/file_swap.h"
#include "platform/table/ntx.h"
#include "platform/table/transaction.h"
#include "utility_league.h"
#include "utils/utils.h"

namespace lr::test {
namespace {

namespace fs = std::filesystem;

// Tells a replaced file from an untouched one even when the bytes agree, because a new file put in
// its place has another inode. A failed stat gives 0, which differs from the number taken while
// the file existed.
uint64_t inode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
}

const char* const kTables[] = {"BOWLER", "TEAM", "SCORES", "TSCORES", "RULES", "AWARDS"};

// At the start of a test the backups hold 3 members and 40 scores, while the league holds 4
// members and 41 scores. The other four tables still equal their backups.
class Restore : public UtilityLeague {
 protected:
  // seed_league() closes its work areas before it returns, so the copies are made from closed
  // files. The extra member and score must come after the copying, or they would be part of the
  // backup.
  Restore() {
    seed_league();
    // The backup set is the league as seeded; the league then moves on.
    for (const char* t : kTables)
      fs::copy_file(tree.host(std::string("c/league/") + t + ".DBF"), tree.host(std::string("b/") + t + ".BAK"));
    WorkArea& b = s.tables().use("BOWLER");
    b.append_blank();
    b.set_str("BNAME", "Joined later");
    WorkArea& sc = s.tables().use("SCORES");
    sc.append_blank();
    sc.set_date("SDATE", *Date::from_ymd(2026, 11, 3));
    sc.set_num("SPOSITION", 1);
    s.tables().close_all();
    // These bytes are no index, so index_ok() can succeed on these files only after something has
    // built them again.
    tree.write_file("c/league/SCORESD.NTX", "stale");
    tree.write_file("c/league/TSCORESD.NTX", "stale");
    tree.write_file("c/league/HELP.DBF", "help stays");
  }
  // Replaces a backup file by a table of the first `fields` fields of the
  // current layout, holding `records` records.
  void old_backup(const char* table, const std::vector<FieldDef>& layout, int fields, int records) {
    const std::string path = tree.host(std::string("b/") + table + ".BAK").string();
    // The constructor's full-layout copy already stands at this path, so it is removed before the
    // shorter table is created there.
    fs::remove(path);
    s.tables().create_table(path, first_fields(layout, fields));
    WorkArea& a = s.tables().use(path, "OLD");
    for (int i = 0; i < records; ++i) a.append_blank();
    s.tables().close_all();
  }
  // The caller gives the count the restored table should have. For SCORES that is 40, so the check
  // asks for an index of the backup's records and not of the 41 the league held before.
  bool index_ok(const char* file, const KeyDef& key, uint64_t records) {
    const auto r = ntx::Index::open_file(tree.host(std::string("c/league/") + file).string(), file,
                                         key.key_spec(), {.expected_keys = records, .table_records = records});
    return r.status == ntx::OpenStatus::Ok;
  }
  uint32_t records(const char* table) {
    WorkArea& a = s.tables().use(table);
    const uint32_t n = a.rec_count();
    s.tables().close_all();
    return n;
  }
  // Restores with the keys of a whole run; true when the program was ended.
  bool run_restore() {
    // The space answers the diskette prompt and Enter the closing message. A restore that ends the
    // program waits for a third key at its alert, so the tests with older backups queue their own
    // keys.
    keys.push({key_of(' '), Key::Enter});
    try {
      restore_databases();
    } catch (const EndProgram&) {
      return true;
    }
    return false;
  }
};

TEST_F(Restore, EveryTableComesBackByteForByteWithItsIndexesBuilt) {
  EXPECT_FALSE(run_restore());
  for (const char* t : kTables)
    EXPECT_EQ(tree.read_file(std::string("c/league/") + t + ".DBF"), tree.read_file(std::string("b/") + t + ".BAK"))
        << t;
  // seed_league() makes 40 scores and 6 team nights. The score the constructor added later must be
  // gone from both the table and its index.
  EXPECT_TRUE(index_ok("SCORESD.NTX", SCORESD_KEY, 40));
  EXPECT_TRUE(index_ok("TSCORESD.NTX", TSCORESD_KEY, 6));
  EXPECT_EQ(tree.read_file("c/league/HELP.DBF"), "help stays");
  EXPECT_EQ(s.row(22), centred("All databases have been restored"));
  EXPECT_EQ(s.row(23), centred("TEAM SCORES database reindexed"));
  // Each step's message in turn, each replacing the one before.
  const std::vector<std::string> steps = {"BOWLER database restored",  "TEAM database restored",
                                          "SCORES database restored",  "TEAM SCORES database restored",
                                          "LEAGUE RULES database restored", "AWARDS database restored",
                                          "SCORES database reindexed", "TEAM SCORES database reindexed"};
  std::vector<std::string> shown;
  // The log also holds blank rows and the diskette prompt. With those dropped, comparing whole
  // vectors checks the order of the steps and that no other message came between them.
  for (const std::string& l : error_line_log)
    if (!l.empty() && l.find("diskette") == std::string::npos) shown.push_back(l);
  EXPECT_EQ(shown, steps);
  EXPECT_EQ(keys.left(), 0u);
  for (const auto& e : fs::directory_iterator(tree.host("c/league")))
    EXPECT_NE(e.path().filename().string().front(), '.') << "left behind: " << e.path();
  EXPECT_FALSE(fs::exists(tree.host(std::string("c/league/") + kSwapPlanFile)));
}

// A table that holds its backup's bytes already is not written again, and
// its index, in step with it, is kept: restoring just after a backup (or
// after changes to the members alone) writes only what changed.
TEST_F(Restore, TablesThatHoldTheirBackupAlreadyAreLeftAsTheyAreWithTheirIndexes) {
  {
    WorkArea& ts = s.tables().use("TSCORES");
    // Replaces the constructor's "stale" bytes; without this there would be no valid index for the
    // restore to keep.
    attach_index(ts, kTScoresIndexFile, TSCORESD_KEY);  // built again, in step with its table
    s.tables().close_all();
  }
  auto inode = [&](const char* file) { return inode_of(tree.host(std::string("c/league/") + file).string()); };
  // TEAM and TSCORES are unchanged since their backups were made, while BOWLER gained a record. Of
  // these three, only BOWLER may come out with a new inode.
  const auto team = inode("TEAM.DBF"), tscores = inode("TSCORES.DBF"), bowler = inode("BOWLER.DBF");
  const std::string index = tree.read_file("c/league/TSCORESD.NTX");
  EXPECT_FALSE(run_restore());
  EXPECT_EQ(inode("TEAM.DBF"), team) << "the same file: nothing written";
  EXPECT_EQ(inode("TSCORES.DBF"), tscores);
  EXPECT_NE(inode("BOWLER.DBF"), bowler) << "a member joined since the backup: restored";
  EXPECT_EQ(tree.read_file("c/league/TSCORESD.NTX"), index);
  EXPECT_TRUE(index_ok("TSCORESD.NTX", TSCORESD_KEY, 6));
  EXPECT_TRUE(index_ok("SCORESD.NTX", SCORESD_KEY, 40)) << "built from the backup";
  for (const char* t : kTables)
    EXPECT_EQ(tree.read_file(std::string("c/league/") + t + ".DBF"), tree.read_file(std::string("b/") + t + ".BAK"))
        << t;
}

// Five of the six backups are present and two tables differ from theirs, so a restore that worked
// table by table would change files here before it met the gap.
TEST_F(Restore, SetMissingOnlyItsAwardsBackupIsRefusedWhole) {
  fs::remove(tree.host("b/AWARDS.BAK"));
  const Files before = snapshot(data_dir());
  EXPECT_FALSE(run_restore());
  EXPECT_EQ(snapshot(data_dir()), before);
  EXPECT_EQ(s.row(20), centred("All of the backups were not found on B:"));
  // The message is 37 characters long with its two trailing blanks. Centred, it has 21 blanks
  // before it, and the 22 added here fill the row to 80 columns.
  EXPECT_EQ(s.text(21, 0, 80), centred("Therefore the restore was not done.  ") + std::string(22, ' '));
  EXPECT_EQ(s.row(24), centred("Press Enter to continue ..."));
  EXPECT_EQ(keys.left(), 0u);
}

TEST_F(Restore, LocationThatIsNotThereSaysWhatItStandsForOnThisComputer) {
  // The fixture sets LANEROLL_DRIVE_B but no variable for E:, so besides the usual refusal the
  // screen must name the drive and the variable that would map it.
  BKUPPATH("E:\\SAVE\\");  // a drive no variable maps
  const Files before = snapshot(data_dir());
  EXPECT_FALSE(run_restore());
  EXPECT_EQ(snapshot(data_dir()), before);
  EXPECT_EQ(s.row(20), centred("All of the backups were not found on E:\\SAVE\\"));
  EXPECT_EQ(s.row(22), centred("Drive E: is not mapped to a directory on this computer."));
  EXPECT_EQ(s.row(23), centred("Map it: start Laneroll with LANEROLL_DRIVE_E=/media/usb (any directory)."));
  EXPECT_EQ(s.row(24), centred("Press Enter to continue ..."));
}

TEST_F(Restore, DisketteIsAskedForAndEscLeavesEverything) {
  const Files before = snapshot(data_dir());
  // Esc is the whole dialogue here. run_restore() would queue a space and Enter as well, so the
  // restore is called directly.
  keys.push(Key::Esc);
  restore_databases();
  EXPECT_EQ(s.row(23), centred("Place backup diskette into Drive B:"));
  EXPECT_EQ(s.row(24), centred("Press any key to start restore or press ESC to exit"));
  EXPECT_EQ(snapshot(data_dir()), before);
}

TEST_F(Restore, BackupOfAnEarlierVersionIsRestoredThenTheProgramEndsForTheUpgrade) {
  // A count of 0 leaves that backup file as it stands; another count has old_backup() rewrite it
  // with that many leading fields. reindexed is false in the rows that cut SCORES to 11 fields,
  // because without SPOSITION no SCORESD index is expected.
  const struct {
    const char* name;
    int bowler_fields;  // 0: current
    int scores_fields;
    bool reindexed;
  } cases[] = {
      {"members of 23 fields", 23, 0, true},
      {"members of 22 fields", 22, 0, true},
      {"scores without SPOSITION", 0, 11, false},
      {"both", 23, 11, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bowler_fields) old_backup("BOWLER", bowler_fields(), c.bowler_fields, 4);
    if (c.scores_fields) old_backup("SCORES", scores_fields(), c.scores_fields, 7);
    RecordingKeys k(s);
    k.push({key_of(' '), Key::Enter, Key::Enter});  // start, the result, the alert
    bool ended = false;
    try {
      restore_databases();
    } catch (const EndProgram&) {
      ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(k.left(), 0u);
    for (const char* t : kTables)
      EXPECT_EQ(tree.read_file(std::string("c/league/") + t + ".DBF"), tree.read_file(std::string("b/") + t + ".BAK"))
          << t;
    // When the index is not rebuilt, the old file must be gone too: it would describe the table
    // that was just replaced.
    EXPECT_EQ(fs::exists(tree.host("c/league/SCORESD.NTX")), c.reindexed);
    if (c.reindexed) {
      EXPECT_TRUE(index_ok("SCORESD.NTX", SCORESD_KEY, 40));
    }
    EXPECT_TRUE(index_ok("TSCORESD.NTX", TSCORESD_KEY, 6));
    EXPECT_TRUE(showed_error(c.reindexed ? "SCORES database reindexed" : "SCORES database was not reindexed"));
    EXPECT_FALSE(showed_error(c.reindexed ? "SCORES database was not reindexed" : "SCORES database reindexed"));
    // showed_error() searches the whole log. Left uncleared, the second case's "SCORES database
    // reindexed" would make the third case fail, which expects that message not to appear.
    error_line_log.clear();
    EXPECT_GE(k.find(22, 0, centred("All databases have been restored")), 0);
    const int at = k.find(22, 0, centred("All databases have been restored"));
    ASSERT_GE(at, 0);
    // The alert is the picture recorded at the wait after the result message, so index at + 1 must
    // exist. If at is 1, at least 3 pictures are needed.
    ASSERT_GE(static_cast<int>(k.screens().size()), at + 2);
    const std::string& box = k.screens()[static_cast<std::size_t>(at) + 1];
    for (const char* line : {"You have restored your databases using a backup", "taken before you converted to version 1.50.",
                             "Please restart Quillmoor's Laneroll so", "that it can now upgrade your databases."})
      EXPECT_NE(box.find(line), std::string::npos) << box;
    EXPECT_EQ(s.row(10), "") << "the screen is cleared";
    EXPECT_EQ(s.tables().find(1), nullptr) << "every table closed";
    // The next case starts from the whole current set again.
    for (const char* t : {"BOWLER", "SCORES"})
      fs::copy_file(tree.host(std::string("c/league/") + t + ".DBF"), tree.host(std::string("b/") + t + ".BAK"),
                    fs::copy_options::overwrite_existing);
  }
}

// Each backup file is checked as the league check checks a table before
// anything is put in place: a set with one damaged file is refused whole,
// with the backup named (the league, which is sound, is not sent to the
// repair), and the data directory is left as it was.
TEST_F(Restore, DamagedBackupIsToldAndNothingIsRestored) {
  // Builds a damage function that shifts the 16-bit header length, stored low byte first in bytes
  // 8 and 9. For BOWLER, 961 is C1 03 in hex and becomes C2 03, or 962. The unsigned casts keep a
  // byte such as C1 from being read as negative.
  const auto header_length = [](int by) {
    return [by](std::string& b) {
      const int len = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
      b[8] = static_cast<char>((len + by) & 0xFF);
      b[9] = static_cast<char>((len + by) >> 8);
    };
  };
  // Each edit breaks one rule of the table format. Field descriptors are 32 bytes each after a
  // 32-byte header, so 32 * 19 + 7 is the eighth name character of field 19, turning DFLTAVG into
  // DFLTAVGX. The text put in TSCORES starts with "n", which is 0x6E where the version byte
  // belongs.
  const struct {
    const char* file;
    std::function<void(std::string&)> damage;
    const char* why;
  } cases[] = {
      {"BOWLER", header_length(1), "the header length 962 does not match the 29 fields"},
      {"TEAM", header_length(-1), "the header length 608 does not match the 18 fields"},
      {"SCORES", [](std::string& b) { b.resize(b.size() - 20); }, "the file is cut short"},
      {"TSCORES", [](std::string& b) { b = "not a table at all, and far too short to be one"; },
       "the version byte 0x6E is not a dBASE III table's"},
      {"RULES", [](std::string& b) { b[32 * 19 + 7] = 'X'; }, "the field list is damaged: field 19 is DFLTAVGX"},
      {"AWARDS",
       [](std::string& b) {
         // The header length is also the offset of the first record. Its first byte is the
         // deletion flag, so the date starts one byte later.
         const std::size_t first = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
         b[first + 1] = 'x';  // the first record's date
       },
       "record 1: ADATE holds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bak = std::string("b/") + c.file + ".BAK";
    const std::string sound = tree.read_file(bak);
    std::string damaged = sound;
    c.damage(damaged);
    tree.write_file(bak, damaged);
    const Files before = snapshot(data_dir());
    RecordingKeys k(s);
    k.push({key_of(' '), Key::Enter});
    EXPECT_NO_THROW(restore_databases());
    EXPECT_EQ(k.left(), 0u);
    EXPECT_TRUE(snapshot(data_dir()) == before) << "no table is restored, nor is anything staged";
    EXPECT_EQ(s.row(20), centred(std::string("The backup B:") + c.file + ".BAK is damaged, so the restore was not done."));
    EXPECT_NE(s.row(21).find(c.why), std::string::npos) << s.row(21);
    EXPECT_EQ(s.row(24), centred("Press Enter to continue ..."));
    // Puts the good bytes back so that the next case has exactly one damaged file, and so that the
    // set is whole after the loop.
    tree.write_file(bak, sound);
  }
  // The sound set goes on to be restored.
  RecordingKeys k(s);
  k.push({key_of(' '), Key::Enter});
  restore_databases();
  EXPECT_EQ(k.left(), 0u);
  EXPECT_EQ(s.row(22), centred("All databases have been restored"));
}

TEST_F(Restore, RulesInTheSettingsStoreStayUntilTheNextStart) {
  // The restore replaces RULES.DBF, yet the setting keeps the value given here: the running
  // program does not take up the restored rules.
  LEAGUENAME("Old name in the store");
  run_restore();
  EXPECT_EQ(LEAGUENAME(), "Old name in the store");
}

// A crash at any disk operation of a restore leaves, after the next
// start's recovery, the data directory as before or as after, byte for
// byte; never some tables restored and others not.
TEST_F(Restore, ACrashAtAnyWriteLeavesTheLeagueAsBeforeOrAsAfter) {
  old_backup("BOWLER", bowler_fields(), 23, 4);  // the larger change: an index goes too
  const uint64_t ops = expect_each_crash_leaves_before_or_after([&] {
    // The step runs many times, and each run uses up its keys, so the queue is made inside it.
    // EndProgram is caught here because it is the normal end of this restore and must not escape
    // into the crash helper.
    RecordingKeys k(s);
    k.push({key_of(' '), Key::Enter, Key::Enter});
    try {
      restore_databases();
    } catch (const EndProgram&) {
    }
  });
  EXPECT_GT(ops, 20u);
}

}  // namespace
}  // namespace lr::test
