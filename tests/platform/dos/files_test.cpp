/*
 * Checks the DOS-style file calls (search, size, copy, erase, free space) against a real directory
 * tree on the host. The fixture builds the tree and maps drive letters onto it; a test then calls
 * with DOS paths and looks at the result through the tree's host paths. The copy tests carry the
 * main rule: a target holds its old bytes or the whole new ones, whatever interrupts the copy. A
 * copy returns an error when it fails and nothing when it succeeds, so EXPECT_FALSE on it means
 * success.
 */
#include "platform/dos/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include "platform/core/error.h"
#include "platform/dos/disk.h"
#include "support/crash_points.h"
#include "support/dos_tree.h"

namespace {

using namespace lr;
namespace fs = std::filesystem;

std::vector<std::string> names(const std::vector<DirEntry>& es) {
  std::vector<std::string> n;
  for (const auto& e : es) n.push_back(e.name);
  return n;
}

// Each test gets its own tree, with names in mixed case to show that DOS paths match them in any
// case, and with a hidden file and a directory named like a table that file calls must pass over.
class Files : public ::testing::Test {
 protected:
  Files() : tree_({{"LANEROLL_DRIVE_A", "{tree}/a"}}, "c") {
    tree_.write_file("c/league/bowler.dbf", "12345");
    tree_.write_file("c/league/Team.DBF", "1234567");
    tree_.write_file("c/league/help.dbt", "");
    tree_.write_file("c/league/README", "r");
    tree_.write_file("c/league/.hidden.dbf", "h");
    tree_.make_dir("c/league/sub.dbf");
    tree_.make_dir("a");
  }
  test::DosTree tree_;
};

TEST_F(Files, SearchSeesOrdinaryFilesOnly) {
  EXPECT_EQ(names(find_files("C:\\LEAGUE\\*.DBF")), (std::vector<std::string>{"Team.DBF", "bowler.dbf"}));
  // The pattern *.* also takes README, which has no dot. Results come in byte order of the host
  // names, so capitals stand before small letters.
  EXPECT_EQ(names(find_files("\\league\\*.*")),
            (std::vector<std::string>{"README", "Team.DBF", "bowler.dbf", "help.dbt"}));
  EXPECT_EQ(names(find_files("C:\\LEAGUE\\B?WLER.*")), std::vector<std::string>{"bowler.dbf"});
  EXPECT_TRUE(find_files("C:\\NOWHERE\\*.*").empty());
  EXPECT_TRUE(find_files("E:\\*.*").empty());
  const auto sizes = find_files("C:\\LEAGUE\\TEAM.DBF");
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].size, 7u);
}

TEST_F(Files, ExistenceAndSize) {
  EXPECT_TRUE(file_exists("C:\\LEAGUE\\BOWLER.DBF"));
  EXPECT_FALSE(file_exists("C:\\LEAGUE\\SUB.DBF"));  // a directory
  EXPECT_FALSE(file_exists("C:\\LEAGUE\\SCORES.DBF"));
  EXPECT_TRUE(directory_exists("C:\\LEAGUE\\SUB.DBF"));
  EXPECT_TRUE(directory_exists("C:\\"));
  EXPECT_FALSE(directory_exists("C:\\LEAGUE\\BOWLER.DBF"));
  EXPECT_EQ(file_size("c:\\league\\team.dbf"), 7u);
  // An empty file has a size of 0, which is not the same as the empty result for a directory, a
  // hidden file or a missing one.
  EXPECT_EQ(file_size("C:\\LEAGUE\\HELP.DBT"), 0u);
  EXPECT_FALSE(file_size("C:\\LEAGUE\\SUB.DBF"));
  EXPECT_FALSE(file_size("C:\\LEAGUE\\.HIDDEN.DBF"));
  EXPECT_FALSE(file_size("C:\\LEAGUE\\MISSING.DBF"));
}

TEST_F(Files, CopyReplacesTheTargetByteForByte) {
  std::string bytes;
  // 7 shares no factor with 256, so every byte value turns up in each run of 256 bytes.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);  // NULs and 0x1A included
  tree_.write_file("c/league/scores.dbf", bytes);
  tree_.write_file("a/scores.bak", "an older backup");
  EXPECT_FALSE(copy_file("C:\\LEAGUE\\SCORES.DBF", "A:\\SCORES.BAK"));
  EXPECT_EQ(tree_.read_file("a/scores.bak"), bytes);  // the existing name kept
  EXPECT_FALSE(copy_file("C:\\LEAGUE\\BOWLER.DBF", "A:BOWLER.BAK"));
  EXPECT_EQ(tree_.read_file("a/BOWLER.BAK"), "12345");  // a new name as written
  EXPECT_EQ(names(find_files("A:*.*")), (std::vector<std::string>{"BOWLER.BAK", "scores.bak"}));
}

// Counts what the host directory really holds, dot files included, so a leftover that find_files
// would not list still shows.
std::size_t entries(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST_F(Files, ACopyThatFailsPartWayLeavesTheOldTarget) {
  tree_.write_file("c/league/scores.dbf", std::string(300000, 'S'));
  tree_.write_file("a/scores.bak", "the last good backup");

  // The diskette fills up after 100000 bytes.
  struct rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit small = before;
  small.rlim_cur = 100000;
  // Writing past the limit raises SIGXFSZ, which by default ends the process. It is ignored before
  // the limit is set, so the write fails with an error the copy can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto err = copy_file("C:\\LEAGUE\\SCORES.DBF", "A:\\SCORES.BAK");
  // The limit holds for the whole process, so it is put back before the checks below, any of which
  // may leave the test. Only the soft limit was lowered, which is why it can be raised again.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);

  ASSERT_TRUE(err);
  EXPECT_EQ(err->operation, "write");
  EXPECT_EQ(err->file, "A:\\SCORES.BAK");
  EXPECT_TRUE(err->can_retry);
  EXPECT_EQ(tree_.read_file("a/scores.bak"), "the last good backup");
  EXPECT_EQ(entries(tree_.host("a")), 1u);  // no half-written copy left beside it
}

// A backup's copy stopped at any of its disk operations, by a failing disk,
// a crash or a power cut: the target is the old backup or the whole new
// one, and the new one once the copy has returned.
TEST_F(Files, ACopyStoppedAtAnyDiskOperationLeavesTheOldTargetOrTheNew) {
  const std::string copied(300000, 'S'), old = "the last good backup";
  tree_.write_file("c/league/scores.dbf", copied);
  // Empties the diskette first, so whatever a stopped run left there cannot reach the next one.
  auto set_up = [&] {
    for (const auto& e : fs::directory_iterator(tree_.host("a"))) fs::remove(e.path());
    tree_.write_file("a/scores.bak", old);
  };
  // The step has no return value to report through, so a returned error becomes an exception here.
  auto copy = [] {
    if (copy_file("C:\\LEAGUE\\SCORES.DBF", "A:\\SCORES.BAK")) throw Failure(Error{"copy", "", "failed"});
  };
  set_up();
  const uint64_t ops = test::count_writes(copy);
  ASSERT_EQ(tree_.read_file("a/scores.bak"), copied);
  // The extra round at ops + 1 puts the stop after the copy's last operation: crash_at then
  // returns false, and only the new bytes are accepted.
  for (uint64_t n = 1; n <= ops + 1; ++n) {
    for (const test::Stop& how : test::stops_at(n)) {
      SCOPED_TRACE("stopped at operation " + std::to_string(n) + " of " + std::to_string(ops) + ": " + how.name());
      set_up();
      EXPECT_EQ(test::crash_at(n, copy, how), n <= ops);
      const std::string now = tree_.read_file("a/scores.bak");
      EXPECT_TRUE(now == copied || (n <= ops && now == old));
    }
    // Past the last operation there is nothing left to fail, so the failing-disk half is skipped.
    if (n > ops) break;
    set_up();
    WriteFaults::reset();
    // Armed only after set_up has written its files, just before the copy that is meant to fail.
    WriteFaults::arm(n, WriteFaults::Action::Fail);
    const auto err = copy_file("C:\\LEAGUE\\SCORES.DBF", "A:\\SCORES.BAK");
    WriteFaults::reset();
    // A failing directory sync comes after the rename: the copy may be in
    // place, reported all the same (a retry copies again).
    const std::string now = tree_.read_file("a/scores.bak");
    // The old backup is accepted only together with an error; a copy that reports success must
    // have put the new bytes in place.
    EXPECT_TRUE(now == copied || (err && now == old)) << "failed at " << n;
    // A copy that fails but keeps running must remove its partial file. The stopped runs above are
    // not held to this.
    EXPECT_EQ(entries(tree_.host("a")), 1u);
  }
}

TEST_F(Files, ACopyFromNothingChangesNothing) {
  tree_.write_file("a/team.bak", "kept");
  struct Case {
    const char* from;
    const char* to;
    // The path the error must name, spelled as the caller gave it: the source when that cannot be
    // read, the target when its directory or drive is not there.
    const char* failed_file;
  } cases[] = {
      {"C:\\LEAGUE\\MISSING.DBF", "A:\\TEAM.BAK", "C:\\LEAGUE\\MISSING.DBF"},
      {"C:\\LEAGUE\\SUB.DBF", "A:\\TEAM.BAK", "C:\\LEAGUE\\SUB.DBF"},
      {"E:\\TEAM.DBF", "A:\\TEAM.BAK", "E:\\TEAM.DBF"},
      {"C:\\LEAGUE\\TEAM.DBF", "A:\\NO\\SUCH\\DIR\\TEAM.BAK", "A:\\NO\\SUCH\\DIR\\TEAM.BAK"},
      {"C:\\LEAGUE\\TEAM.DBF", "B:\\TEAM.BAK", "B:\\TEAM.BAK"},
  };
  for (const auto& c : cases) {
    const auto err = copy_file(c.from, c.to);
    ASSERT_TRUE(err) << c.from << " -> " << c.to;
    EXPECT_EQ(err->file, c.failed_file);
    EXPECT_FALSE(err->message.empty());
  }
  EXPECT_EQ(tree_.read_file("a/team.bak"), "kept");
  EXPECT_EQ(entries(tree_.host("a")), 1u);
}

TEST_F(Files, EraseTakesOrdinaryFilesOnly) {
  EXPECT_TRUE(erase_file("C:\\LEAGUE\\BOWLER.DBF"));
  EXPECT_FALSE(fs::exists(tree_.host("c/league/bowler.dbf")));
  // Erasing a file that is already gone reports false, as does erasing a directory.
  EXPECT_FALSE(erase_file("C:\\LEAGUE\\BOWLER.DBF"));
  EXPECT_FALSE(erase_file("C:\\LEAGUE\\SUB.DBF"));
  EXPECT_TRUE(fs::is_directory(tree_.host("c/league/sub.dbf")));
}

TEST_F(Files, FreeSpaceByDriveNumber) {
  EXPECT_TRUE(free_space(0));  // the current drive, C:
  EXPECT_TRUE(free_space(1));  // A:
  EXPECT_GT(*free_space(3), 0u);
  // In bytes, as the host counts the room left for a user: compared with
  // the standard library's own measure, loosely, since other writers may
  // come and go meanwhile.
  const double ours = static_cast<double>(*free_space(3));
  const double host = static_cast<double>(fs::space(tree_.host("c")).available);
  EXPECT_GT(ours, host / 2);
  EXPECT_LT(ours, host * 2);
  EXPECT_FALSE(free_space(2));  // B: is not mapped
  // Drive numbers run from 1 for A: to 26 for Z:, so 27 names no drive.
  EXPECT_FALSE(free_space(27));
}

TEST_F(Files, SpaceOfADirectorysFileSystemWithItsBlock) {
  const auto space = disk_space("C:\\LEAGUE\\");
  ASSERT_TRUE(space);
  struct statvfs vfs{};
  ASSERT_EQ(::statvfs(tree_.host("c/league").c_str(), &vfs), 0);
  // The block is the file system's fragment size, the unit in which statvfs counts its blocks.
  EXPECT_EQ(space->block, vfs.f_frsize);
  EXPECT_GE(space->block, 512u);
  EXPECT_GT(space->free, 0u);
  EXPECT_FALSE(disk_space("C:\\NOWHERE\\"));
  EXPECT_FALSE(disk_space("B:"));
}

TEST_F(Files, OnlyExistingNonDisketteDrivesAreFixed) {
  EXPECT_TRUE(tree_.dos().is_fixed('C'));
  EXPECT_TRUE(tree_.dos().is_fixed('d'));
  EXPECT_FALSE(tree_.dos().is_fixed('A'));  // mapped, but a diskette drive
  EXPECT_FALSE(tree_.dos().is_fixed('E'));
}

// F: is mapped to a directory that is never made, so the mapping alone must not make the drive
// exist. Drive number 6 is F:.
TEST(FilesMissingRoot, ADriveWhoseDirectoryIsGoneIsNotThere) {
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_DRIVE_F", "{tree}/gone"}});
  EXPECT_FALSE(tree.dos().drive_exists('F'));
  EXPECT_FALSE(tree.dos().is_fixed('F'));
  EXPECT_FALSE(free_space(6));
}

}  // namespace
