#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "kit/program_end.h"
#include "league/settings.h"
#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/file_swap.h"
#include "support/file_tree.h"
#include "utility_league.h"
#include "utils/backup_location.h"
#include "utils/disk_checks.h"
#include "utils/utils.h"

namespace lr::test {
namespace {

namespace fs = std::filesystem;

const char* const kTables[] = {"BOWLER", "TEAM", "SCORES", "TSCORES", "RULES", "AWARDS"};

class Backup : public UtilityLeague {
 protected:
  Backup() {
    seed_league();
    tree.make_dir("c/save");
  }
  // The backup location's space as the test says, and whether the backup
  // asked for it.
  DiskSpaceFn space(std::optional<std::uint64_t> bytes, std::uint64_t block = 1) {
    return [this, bytes, block](std::string_view) -> std::optional<DiskSpace> {
      measured = true;
      if (!bytes) return std::nullopt;
      return DiskSpace{*bytes, block};
    };
  }
  DiskSpaceFn plenty() { return space(std::uint64_t{1} << 40); }
  // A backup started with a key, its prompts answered from `then`.
  void back_up(std::initializer_list<Key> then = {}) {
    RecordingKeys k(s);
    k.push(key_of(' '));
    k.push(then);
    k.push(Key::Enter);
    backup_databases(plenty());
  }
  // The set in b/ as the league's tables hold it now.
  Files league_as_set() const {
    Files set;
    for (const char* t : kTables)
      set[std::string(t) + ".BAK"] = tree.read_file(std::string("c/league/") + t + ".DBF");
    return set;
  }
  // Files of the set in b/ (or in its directory `below`) written on a day.
  void date_set(const std::string& below, int y, int m, int d) {
    std::tm noon{};
    noon.tm_year = y - 1900;
    noon.tm_mon = m - 1;
    noon.tm_mday = d;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const std::time_t when = std::mktime(&noon);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    for (const auto& e : fs::directory_iterator(tree.host("b/" + below)))
      if (e.is_regular_file()) ::utimensat(AT_FDCWD, e.path().c_str(), times, 0);
  }
  // The league's members table changed, so a new set differs from the last.
  void league_moves_on(const std::string& name) {
    WorkArea& b = s.tables().use("BOWLER");
    b.append_blank();
    b.set_str("BNAME", name);
    s.tables().close_all();
  }
  Files set_in(const std::string& below) const {
    Files set;
    for (const auto& e : fs::directory_iterator(tree.host("b/" + below)))
      if (e.is_regular_file()) set[e.path().filename().string()] = tree.read_file("b/" + below + "/" + e.path().filename().string());
    return set;
  }
  bool measured = false;
};

TEST_F(Backup, DisketteIsAskedForUnlessTheLocationIsOnAFixedDisk) {
  const struct {
    const char* path;
    const char* prompt;
  } cases[] = {
      {"B:", "Place backup diskette into Drive B:"},
      {"B:\\SAVE\\", "Place backup diskette into Drive B:"},
      {"C:\\SAVE\\", ""},
      {"C:", ""},
  };
  // The flag is not reset between the passes because it must stay false through all of them.
  // Clearing the screen matters for the fixed disk cases: row 23 must be blank there, and a
  // diskette prompt left from an earlier pass would spoil that.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    BKUPPATH(c.path);
    s.screen().clear_all();  // the menu's screen
    RecordingKeys k(s);
    k.push(Key::Esc);
    backup_databases(plenty());
    ASSERT_EQ(k.screens().size(), 1u);
    EXPECT_EQ(row_of(k.screens()[0], 23), c.prompt[0] ? centred(c.prompt) : "");
    EXPECT_EQ(row_of(k.screens()[0], 24), centred("Press any key to start backup or press ESC to exit"));
    EXPECT_FALSE(measured) << "Esc: nothing done";
  }
  EXPECT_TRUE(fs::is_empty(tree.host("b")));
  EXPECT_TRUE(fs::is_empty(tree.host("c/save")));
}

TEST_F(Backup, CopiesEveryTableByteForByte) {
  BKUPPATH("C:\\SAVE\\");
  keys.push({key_of(' '), Key::Enter});
  backup_databases(plenty());
  std::map<std::string, std::string> want;
  for (const char* t : kTables)
    want[std::string(t) + ".BAK"] = tree.read_file(std::string("c/league/") + t + ".DBF");
  EXPECT_EQ(tree_of(tree.host("c/save").string()), want) << "no index, no hidden file, no plan";
  // Each copy's message replaced the one before; the last stays.
  const std::vector<std::string> steps = {"BOWLER database backed up",       "TEAM database backed up",
                                          "SCORES database backed up",       "TEAM SCORES database backed up",
                                          "LEAGUE RULES database backed up", "AWARDS database backed up"};
  std::vector<std::string> shown;
  for (const std::string& l : error_line_log)
    if (!l.empty()) shown.push_back(l);
  EXPECT_EQ(shown, steps);
  EXPECT_EQ(s.row(23), centred("AWARDS database backed up"));
  EXPECT_EQ(s.row(22), centred("All databases have been backed up."));
  EXPECT_EQ(s.row(24), centred("Press Enter to continue ..."));
  EXPECT_EQ(keys.left(), 0u);
}

TEST_F(Backup, TheSetItReplacesIsKeptInADirectoryNamedByItsDate) {
  back_up();
  const Files first = league_as_set();
  date_set("", 2026, 11, 3);
  league_moves_on("Joined in November");
  back_up();
  EXPECT_EQ(set_in(""), league_as_set()) << "the newest set where Restore reads it";
  EXPECT_EQ(set_in("20261103"), first);
  const Files second = league_as_set();
  date_set("", 2026, 11, 3);  // a second backup the same day
  league_moves_on("Joined the same night");
  back_up();
  EXPECT_EQ(set_in("20261103.2"), second);
  EXPECT_EQ(set_in("20261103"), first);
  EXPECT_EQ(set_in(""), league_as_set());
  // An older set's files in other letter cases keep them.
  fs::rename(tree.host("b/TEAM.BAK"), tree.host("b/team.bak"));
  date_set("", 2026, 11, 10);
  back_up();
  EXPECT_TRUE(fs::exists(tree.host("b/20261110/team.bak")));
  EXPECT_TRUE(fs::exists(tree.host("b/TEAM.BAK")));
  EXPECT_FALSE(fs::exists(tree.host("b/team.bak")));
}

TEST_F(Backup, TheLastFiveGenerationsAreKeptAndTheOldestGoesFirst) {
  for (const char* d : {"20260901", "20260908", "20260915", "20260922", "20260929"}) {
    tree.write_file(std::string("b/") + d + "/BOWLER.BAK", d);
    tree.write_file(std::string("b/") + d + "/AWARDS.BAK", d);
  }
  tree.write_file("b/20260801/NOTES.TXT", "the user's own");  // a dated directory of no set
  tree.write_file("b/SAVE/BOWLER.BAK", "not a generation");
  for (const char* t : kTables) tree.write_file(std::string("b/") + t + ".BAK", "set of October");
  date_set("", 2026, 10, 6);
  back_up();
  for (const char* d : {"20260908", "20260915", "20260922", "20260929", "20261006"})
    EXPECT_TRUE(fs::exists(tree.host(std::string("b/") + d + "/BOWLER.BAK"))) << d;
  EXPECT_FALSE(fs::exists(tree.host("b/20260901"))) << "the oldest set went";
  EXPECT_EQ(tree.read_file("b/20260801/NOTES.TXT"), "the user's own");
  EXPECT_EQ(tree.read_file("b/SAVE/BOWLER.BAK"), "not a generation");
  for (const auto& e : fs::directory_iterator(tree.host("b")))
    EXPECT_NE(e.path().filename().string().front(), '.') << "left behind: " << e.path();
  // A generation holding a file of the user's keeps it, and its name.
  tree.write_file("b/20260908/NOTES.TXT", "mine");
  date_set("", 2026, 10, 13);
  back_up();
  EXPECT_EQ(tree.read_file("b/20260908/NOTES.TXT"), "mine");
  EXPECT_FALSE(fs::exists(tree.host("b/20260908/BOWLER.BAK")));
}

TEST_F(Backup, BareBackupPathPutsTheSetInTheCurrentDirectory) {
  BKUPPATH("");
  keys.push({key_of(' '), Key::Enter});
  backup_databases(plenty());
  // Bare names live in the default directory, the data directory.
  EXPECT_EQ(tree.read_file("c/league/TEAM.BAK"), tree.read_file("c/league/TEAM.DBF"));
}

TEST_F(Backup, FreeSpaceMustExceedWhatTheTablesTakeInWholeBlocks) {
  const double bytes = TOTSPACE();
  ASSERT_GT(bytes, 1000);
  const struct {
    std::uint64_t free, block;
    double need;
    bool done;
  } cases[] = {
      {static_cast<std::uint64_t>(bytes + 1), 1, bytes + 2, false},  // the plan and a directory take room too
      {static_cast<std::uint64_t>(bytes + 2), 1, bytes + 2, false},  // equal is not enough
      {static_cast<std::uint64_t>(bytes + 3), 1, bytes + 2, true},
      // 8 KB free on a file system of 4 KB blocks: the six tables, each
      // under 4 KB, take a block each, the plan and the directory two more.
      {8192, 4096, 8 * 4096, false},
      {8 * 4096 + 1, 4096, 8 * 4096, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.free) + " free in blocks of " + std::to_string(c.block));
    for (const auto& e : fs::directory_iterator(tree.host("b"))) fs::remove_all(e.path());
    RecordingKeys k(s);
    k.push({key_of(' '), Key::Enter});
    backup_databases(space(c.free, c.block));
    EXPECT_EQ(fs::exists(tree.host("b/AWARDS.BAK")), c.done);
    if (c.done) continue;
    EXPECT_TRUE(fs::is_empty(tree.host("b"))) << "nothing copied";
    const std::string need = std::to_string(static_cast<long long>(c.need));
    const std::string free = std::to_string(c.free);
    EXPECT_EQ(s.row(20), centred("Disk Space Required :" + std::string(7 - need.size(), ' ') + need));
    EXPECT_EQ(s.row(21), centred("Disk Space Available:" + std::string(7 - free.size(), ' ') + free));
    EXPECT_EQ(s.row(22), centred("There isn't enough room on drive B: to backup all of the databases."));
    EXPECT_EQ(s.row(23), centred("Please use another diskette"));
    EXPECT_EQ(s.row(24), centred("Press Enter to continue ..."));
  }
}

TEST_F(Backup, ByteCountsTooWideForSevenPlacesAreShownWhole) {
  keys.push({key_of(' '), Key::Enter});
  backup_databases(space(std::nullopt));  // the drive cannot be measured: no room
  EXPECT_EQ(s.row(21), centred("Disk Space Available:      0"));
  s.tables().close_all();
  tree.write_file("c/league/SCORES.DBF", std::string(12'345'678, 's'));
  RecordingKeys k(s);
  k.push({key_of(' '), Key::Enter});
  backup_databases(space(100));
  const std::string need = std::to_string(static_cast<long long>(TOTSPACE() + 2));
  ASSERT_EQ(need.size(), 8u);
  EXPECT_EQ(s.row(20), centred("Disk Space Required :" + need));
}

// A disk that fills up while the set is written (the space was measured,
// then something else took it): the older set stays whole, nothing of the
// new one is left, the user is told, and the program goes on.
TEST_F(Backup, ADiskThatFillsUpHalfWayLeavesTheOlderSetWhole) {
  back_up();
  date_set("", 2026, 11, 3);
  league_moves_on("Joined later");
  const Files before = tree_of(backup_dir());
  // The operations that write the new set: from its first file made to the
  // sync of its last one (then the swap syncs them again and writes its plan).
  WriteFaults::reset();
  WriteFaults::record();
  back_up();
  uint64_t first = 0, last = 0, synced = 0;
  for (size_t i = 0; i < WriteFaults::recorded().size() && synced < 6; ++i) {
    const WriteFaults::Done& d = WriteFaults::recorded()[i];
    if (d.path.find(".lrswap.") == std::string::npos) continue;
    if (!first) first = i + 1;
    if (d.op == WriteFaults::Op::Sync && ++synced == 6) last = i + 1;
  }
  WriteFaults::reset();
  ASSERT_GT(last, first + 12);
  for (uint64_t n = first; n <= last; ++n) {
    SCOPED_TRACE(n);
    restore_tree(backup_dir(), before);
    error_line_log.clear();
    WriteFaults::arm(n, WriteFaults::Action::Fail);
    RecordingKeys k(s);
    k.push({key_of(' '), Key::Esc});  // no retry
    EXPECT_NO_THROW(backup_databases(plenty()));
    WriteFaults::reset();
    EXPECT_EQ(tree_of(backup_dir()), before) << difference(before, tree_of(backup_dir()));
    EXPECT_EQ(k.left(), 0u);
    bool told = false;
    for (const std::string& l : error_line_log) told = told || l.rfind("Cannot write B:", 0) == 0;
    EXPECT_TRUE(told);
    EXPECT_EQ(s.row(22), centred("No backup performed: the backup that was there is as it was."));
  }
  // Tried again, the backup goes through.
  restore_tree(backup_dir(), before);
  WriteFaults::arm(first, WriteFaults::Action::Fail);
  back_up({key_of('Y')});
  WriteFaults::reset();
  EXPECT_EQ(set_in(""), league_as_set());
  EXPECT_EQ(s.row(22), centred("All databases have been backed up."));
}

// A crash or a power cut at any disk operation of a backup: once the
// location is settled (as the next backup or restore does first), it holds
// the set of before with its generations, or the new set with the one
// before kept; the league's own files never change. A power cut right after
// the backup finished leaves the new set.
TEST_F(Backup, ACrashOrPowerCutAnywhereLeavesTheOldSetOrTheNewOneWithTheOldKept) {
  for (const char* d : {"20260901", "20260908", "20260915", "20260922", "20260929"})
    tree.write_file(std::string("b/") + d + "/BOWLER.BAK", d);
  back_up();
  date_set("", 2026, 10, 6);
  league_moves_on("Joined later");
  const Files league = snapshot(data_dir());
  const Files before = tree_of(backup_dir());
  auto step = [&] {
    RecordingKeys k(s);
    k.push({key_of(' '), Key::Enter});
    backup_databases(plenty());
  };
  const uint64_t ops = count_writes(step);
  const Files after = tree_of(backup_dir());
  ASSERT_NE(before, after);
  ASSERT_EQ(after.count("20260901/BOWLER.BAK"), 0u) << "the oldest generation went";
  bool saw_before = false, saw_after = false;
  for (uint64_t n = 1; n <= ops + 1; ++n) {
    for (const Stop& how : stops_at(n)) {
      SCOPED_TRACE(how.name() + " at operation " + std::to_string(n) + " of " + std::to_string(ops));
      restore_tree(backup_dir(), before);
      date_set("", 2026, 10, 6);  // the files' days, which a tree does not keep
      ASSERT_EQ(crash_at(n, step, how), n <= ops);
      settle_backup_location(backup_dir());
      drop_old_generations(backup_dir());  // what the next backup would do before its own
      const Files now = tree_of(backup_dir());
      if (n > ops)
        EXPECT_TRUE(now == after) << difference(after, now);
      else
        EXPECT_TRUE(now == before || now == after) << difference(after, now);
      EXPECT_TRUE(snapshot(data_dir()) == league);
      saw_before = saw_before || now == before;
      saw_after = saw_after || now == after;
    }
  }
  EXPECT_TRUE(saw_before && saw_after);
}

// Restore after a backup a crash cut off past its point of no return reads
// the new set, as the finished backup would have left it.
TEST_F(Backup, RestoreAfterACrashedBackupReadsTheNewestSet) {
  back_up();
  const Files first = league_as_set();
  date_set("", 2026, 11, 3);
  league_moves_on("In the new set");
  const Files newest = league_as_set();
  const Files before = tree_of(backup_dir());
  const std::string plan = std::string(kSwapPlanFile);
  uint64_t n = 1;
  for (;; ++n) {  // the first operation after which the plan is whole
    restore_tree(backup_dir(), before);
    date_set("", 2026, 11, 3);
    ASSERT_TRUE(crash_at(n, [&] { back_up(); })) << "the backup ended before its plan";
    const Files now = tree_of(backup_dir());
    const auto p = now.find(plan);
    if (p != now.end() && p->second.find("\nEND ") != std::string::npos && p->second.back() == '\n') {
      ASSERT_EQ(now.count("20261103/"), 0u) << "the plan is carried out after it is whole";
      break;
    }
  }
  league_moves_on("Only in the league");
  RecordingKeys k(s);
  k.push({key_of(' '), Key::Enter});
  try {
    restore_databases();
  } catch (const EndProgram&) {
  }
  EXPECT_TRUE(tree.read_file("c/league/BOWLER.DBF") == newest.at("BOWLER.BAK")) << "the new set restored";
  EXPECT_TRUE(set_in("") == newest) << "the crashed backup was finished first";
  ASSERT_TRUE(fs::is_directory(tree.host("b/20261103")));
  EXPECT_TRUE(set_in("20261103") == first);
}

TEST_F(Backup, MissingBackupDirectoryIsRefusedWithoutMeasuringAndSaysWhereItIsOnThisComputer) {
  const struct {
    const char* path;
    std::string info1, info2;
  } cases[] = {
      {"C:\\NOWHERE\\", "C:\\NOWHERE\\ is " + tree.host("c/NOWHERE").string() + ", which does not exist.",
       "Make that directory, or map drive C: to another with LANEROLL_DRIVE_C."},
      {"E:", "Drive E: is not mapped to a directory on this computer.",
       "Map it: start Laneroll with LANEROLL_DRIVE_E=/media/usb (any directory)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    BKUPPATH(c.path);
    RecordingKeys k(s);
    k.push({key_of(' '), Key::Enter});
    backup_databases(plenty());
    EXPECT_FALSE(measured);
    EXPECT_EQ(s.row(23), centred("Backup directory path was not found. No backup performed."));
    // A long host path runs to the end of the row.
    EXPECT_EQ(s.row(20), c.info1.size() >= 80 ? c.info1.substr(0, 80) : centred(c.info1));
    EXPECT_EQ(s.row(21), centred(c.info2));
    EXPECT_EQ(s.row(24), centred("Press Enter to continue ..."));
    EXPECT_EQ(k.left(), 0u);
  }
  EXPECT_FALSE(fs::exists(tree.host("c/NOWHERE")));
}

}  // namespace
}  // namespace lr::test
