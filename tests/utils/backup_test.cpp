#include <gtest/gtest.h>

#include <filesystem>

#include "league/settings.h"
#include "utility_league.h"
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
  // Free space as the test says, and whether the backup asked for it.
  FreeSpaceFn free_space(std::optional<std::uint64_t> bytes) {
    return [this, bytes](int) {
      measured = true;
      return bytes;
    };
  }
  FreeSpaceFn plenty() { return free_space(std::uint64_t{1} << 40); }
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

TEST_F(Backup, CopiesEveryTableByteForByteOverAnOlderBackup) {
  BKUPPATH("C:\\SAVE\\");
  tree.write_file("c/save/BOWLER.BAK", "an older backup");
  keys.push({key_of(' '), Key::Enter});
  backup_databases(plenty());
  for (const char* t : kTables)
    EXPECT_EQ(tree.read_file(std::string("c/save/") + t + ".BAK"), tree.read_file(std::string("c/league/") + t + ".DBF"))
        << t;
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.host("c/save")), fs::directory_iterator()), 6)
      << "no index, no temporary file";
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

TEST_F(Backup, BareBackupPathPutsTheSetInTheCurrentDirectory) {
  BKUPPATH("");
  keys.push({key_of(' '), Key::Enter});
  backup_databases(plenty());
  // Bare names live in the default directory, the data directory.
  EXPECT_EQ(tree.read_file("c/league/TEAM.BAK"), tree.read_file("c/league/TEAM.DBF"));
}

TEST_F(Backup, FreeSpaceMustExceedWhatTheTablesNeed) {
  const double need = TOTSPACE();
  ASSERT_GT(need, 1000);
  const struct {
    double free;
    bool done;
  } cases[] = {{need - 1, false}, {need, false}, {need + 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    for (const auto& e : fs::directory_iterator(tree.host("b"))) fs::remove(e.path());
    RecordingKeys k(s);
    k.push({key_of(' '), Key::Enter});
    backup_databases(free_space(static_cast<std::uint64_t>(c.free)));
    EXPECT_EQ(fs::exists(tree.host("b/AWARDS.BAK")), c.done);
    if (c.done) continue;
    EXPECT_TRUE(fs::is_empty(tree.host("b"))) << "nothing copied";
    EXPECT_EQ(s.row(20), centred("Disk Space Required :" + std::string(7 - std::to_string(int(need)).size(), ' ') +
                                 std::to_string(int(need))));
    EXPECT_EQ(s.row(21), centred("Disk Space Available:" + std::string(7 - std::to_string(int(c.free)).size(), ' ') +
                                 std::to_string(int(c.free))));
    EXPECT_EQ(s.row(22), centred("There isn't enough room on drive B: to backup all of the databases."));
    EXPECT_EQ(s.row(23), centred("Please use another diskette"));
    EXPECT_EQ(s.row(24), centred("Press Enter to continue ..."));
  }
}

TEST_F(Backup, ByteCountsTooWideForSevenPlacesAreShownWhole) {
  keys.push({key_of(' '), Key::Enter});
  backup_databases(free_space(std::nullopt));  // the drive cannot be measured: no room
  EXPECT_EQ(s.row(21), centred("Disk Space Available:      0"));
  s.tables().close_all();
  tree.write_file("c/league/SCORES.DBF", std::string(12'345'678, 's'));
  RecordingKeys k(s);
  k.push({key_of(' '), Key::Enter});
  backup_databases(free_space(100));
  const std::string need = std::to_string(static_cast<long long>(TOTSPACE()));
  ASSERT_EQ(need.size(), 8u);
  EXPECT_EQ(s.row(20), centred("Disk Space Required :" + need));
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
    EXPECT_EQ(s.row(20), centred(c.info1));
    EXPECT_EQ(s.row(21), centred(c.info2));
    EXPECT_EQ(s.row(24), centred("Press Enter to continue ..."));
    EXPECT_EQ(k.left(), 0u);
  }
  EXPECT_FALSE(fs::exists(tree.host("c/NOWHERE")));
}

}  // namespace
}  // namespace lr::test
