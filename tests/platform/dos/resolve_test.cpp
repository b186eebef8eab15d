#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "support/dos_tree.h"

namespace {

using namespace lr;
namespace fs = std::filesystem;

// C: and D: on a temporary tree, working directory C:\Fall89.
class Resolve : public ::testing::Test {
 protected:
  Resolve() : tree_({}, "c/Fall89") {
    tree_.write_file("c/Fall89/Bowler.dbf", "x");
    tree_.make_dir("c/league/old");
    tree_.make_dir("c/home/me/league");
    tree_.make_dir("d/backup");
  }
  std::optional<fs::path> resolve(const char* p) { return tree_.dos().resolve(p); }
  fs::path host(const char* below) { return tree_.host(below); }
  test::DosTree tree_;
};

TEST_F(Resolve, DosPathsFindTheirHostEntries) {
  struct Case {
    const char* dos;
    const char* host;
  } cases[] = {
      {"C:\\FALL89\\BOWLER.DBF", "c/Fall89/Bowler.dbf"},
      {"c:/fall89/bowler.dbf", "c/Fall89/Bowler.dbf"},
      {"C:\\FALL89\\", "c/Fall89"},
      {"C:\\", "c"},
      {"C:", "c/Fall89"},  // the current directory of the current drive
      {"D:\\BACKUP\\", "d/backup"},
      {"d:backup", "d/backup"},  // relative on another drive: from its root
      {"\\LEAGUE\\OLD", "c/league/old"},
      {"BOWLER.DBF", "c/Fall89/Bowler.dbf"},
      {"..\\LEAGUE", "c/league"},
      {"..\\..\\..\\..\\LEAGUE", "c/league"},  // never above the root
      {".\\.\\BOWLER.DBF", "c/Fall89/Bowler.dbf"},
      {"C:\\LEAGUE\\\\OLD\\", "c/league/old"},
      {"\\LEAGUE\\OLD\\..\\..\\FALL89", "c/Fall89"},
      {"/HOME/ME/LEAGUE", "c/home/me/league"},  // a host path, upper-cased
      {"/home/me/league/", "c/home/me/league"},
  };
  for (const auto& c : cases) {
    const auto p = resolve(c.dos);
    ASSERT_TRUE(p) << c.dos;
    EXPECT_EQ(*p, host(c.host)) << c.dos;
  }
}

TEST_F(Resolve, NewNamesAreKeptAsWritten) {
  EXPECT_EQ(resolve("C:\\FALL89\\NEW.DBF"), host("c/Fall89/NEW.DBF"));
  EXPECT_EQ(resolve("\\Missing\\Dir\\x.txt"), host("c/Missing/Dir/x.txt"));
  EXPECT_EQ(resolve("report.prn"), host("c/Fall89/report.prn"));
}

TEST_F(Resolve, AnExactMatchComesFirst) {
  tree_.make_dir("c/DATA");
  tree_.make_dir("c/data");
  EXPECT_EQ(resolve("C:\\DATA"), host("c/DATA"));
  EXPECT_EQ(resolve("C:\\data"), host("c/data"));
  // Otherwise the first in name order.
  EXPECT_EQ(resolve("C:\\Data"), host("c/DATA"));
  // The same whatever order the host lists them in: here the first in name
  // order is made last.
  tree_.make_dir("c/save");
  tree_.make_dir("c/sAVE");
  tree_.make_dir("c/SAVE");
  EXPECT_EQ(resolve("C:\\Save"), host("c/SAVE"));
}

TEST_F(Resolve, AnUnmappedDriveDoesNotExist) {
  EXPECT_FALSE(resolve("E:\\X"));
  EXPECT_FALSE(resolve("a:"));
  EXPECT_TRUE(tree_.dos().drive_exists('c'));
  EXPECT_TRUE(tree_.dos().drive_exists('D'));
  EXPECT_FALSE(tree_.dos().drive_exists('E'));
}

TEST_F(Resolve, BareNamesLiveInTheDefaultDirectoryOnceSet) {
  tree_.dos().set_default_dir("C:\\LEAGUE\\");
  EXPECT_EQ(resolve("BOWLER.DBF"), host("c/league/BOWLER.DBF"));
  EXPECT_EQ(resolve("OLD"), host("c/league/old"));
  EXPECT_EQ(resolve("\\FALL89\\BOWLER.DBF"), host("c/Fall89/Bowler.dbf"));
  EXPECT_EQ(resolve("D:BACKUP"), host("d/backup"));
  // A name with a directory in it starts from the current directory, as in
  // DOS; so a relative data path joined to a table name is not taken twice.
  tree_.make_dir("c/Fall89/week1");
  tree_.dos().set_default_dir("WEEK1\\");
  EXPECT_EQ(resolve("WEEK1\\BOWLER.DBF"), host("c/Fall89/week1/BOWLER.DBF"));
  EXPECT_EQ(resolve("BOWLER.DBF"), host("c/Fall89/week1/BOWLER.DBF"));
  // A data path of a drive alone means that drive's current directory.
  tree_.dos().set_default_dir("D:");
  EXPECT_EQ(resolve("BACKUP"), host("d/backup"));
}

TEST(ResolveMapped, TheLongestRootDecidesTheCurrentDrive) {
  // E: is a directory inside C:; the working directory is inside E:.
  test::DosTree tree(test::DosTree::Env{{"LANEROLL_DRIVE_E", "{tree}/c/league"}}, "c/league/fall89");
  EXPECT_EQ(tree.dos().current_drive(), 'E');
  EXPECT_EQ(tree.dos().current_dir(), "fall89");
  EXPECT_EQ(tree.dos().resolve("\\FALL89"), tree.host("c/league/fall89"));
  EXPECT_EQ(tree.dos().resolve("C:\\LEAGUE\\FALL89"), tree.host("c/league/fall89"));
}

TEST(ResolveHost, HostPathsWorkWhenCIsTheHostRoot) {
  test::TempDir tmp;
  std::filesystem::create_directories(tmp.path() / "League");
  const EnvLookup none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  Dos d(DriveTable::from_environment(none), "/", none);
  std::string upper = (tmp.path() / "LEAGUE").string();
  for (auto& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  EXPECT_EQ(d.resolve(upper), tmp.path() / "League");
  EXPECT_EQ(d.resolve("C:" + (tmp.path() / "league").string()), tmp.path() / "League");
}

}  // namespace
