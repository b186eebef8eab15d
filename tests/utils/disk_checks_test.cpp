/*
 * Checks the small questions about DOS paths and drives that the backup depends on: the size of a
 * file, the number of a drive, whether it is a fixed disk, and the bytes taken by all tables. The
 * paths are resolved against host directories that stand for drives. The data path is a setting
 * that outlives a test, so every test that sets it must see it reset at the end.
 */
#include "utils/disk_checks.h"

#include <gtest/gtest.h>

#include "league/settings.h"
#include "platform/table/workarea.h"
#include "support/dos_tree.h"

namespace {

using namespace lr;

class DiskChecks : public ::testing::Test {
 protected:
  // The sizes all differ, so a wrong total tells which table was left out. Some names are lower
  // case on the host, to show that lookups ignore case.
  DiskChecks() : tree_(test::DosTree::Env{{"LANEROLL_DRIVE_A", "{tree}/a"}}, "c") {
    tree_.make_dir("a");
    tree_.write_file("c/league/bowler.dbf", std::string(1000, 'b'));
    tree_.write_file("c/league/TEAM.DBF", std::string(200, 't'));
    tree_.write_file("c/league/scores.dbf", std::string(30, 's'));
    tree_.write_file("c/league/tscores.dbf", std::string(4, 'u'));
    tree_.write_file("c/league/rules.dbf", std::string(500, 'r'));
    tree_.make_dir("c/league/awards.dbf");  // a directory, not a table
    // The host allows wildcard characters in a name; a DOS name cannot hold one.
    tree_.write_file("c/league/bowl?r.dbf", "?");
    tree_.write_file("c/league/*.dbf", "*");
  }
  ~DiskChecks() override { reset_settings(); }
  test::DosTree tree_;
};

// The answer -1 covers wildcards, missing files, directories and unknown drives. Files literally
// named with the wildcard characters exist on the host, so the -1 for them comes from refusing the
// characters and not from finding nothing.
TEST_F(DiskChecks, FileSize) {
  struct Case {
    const char* name;
    double size;
  } cases[] = {
      {"C:\\LEAGUE\\BOWLER.DBF", 1000},
      {"c:\\league\\team.dbf", 200},
      {"\\LEAGUE\\SCORES.DBF", 30},
      {"C:\\LEAGUE\\*.DBF", -1},
      {"C:\\LEAGUE\\BOWL?R.DBF", -1},
      {"C:\\LEAGUE\\MISSING.DBF", -1},
      {"C:\\LEAGUE\\AWARDS.DBF", -1},  // a directory
      {"E:\\BOWLER.DBF", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(FILESIZE(c.name), c.size) << c.name;
  EXPECT_EQ(FILESIZE(), -1);
}

// The number is the place of the letter in the alphabet, from 1 to 26, and the colon is optional.
// Only a capital letter counts: "c:" gives 0 where "C:" gives 3.
TEST_F(DiskChecks, DriveNumber) {
  struct Case {
    const char* path;
    double number;
  } cases[] = {
      {"c:", 0}, {"C:", 3}, {"A:", 1}, {"B", 2}, {"Z:\\SAVE\\", 26}, {"", 0}, {"\\SAVE\\", 0}, {"1:", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DRVNUM(c.path), c.number) << '"' << c.path << '"';
}

// Unlike the drive number, this answer accepts a small letter.
TEST_F(DiskChecks, FixedDisk) {
  struct Case {
    const char* drive;
    bool fixed;
  } cases[] = {
      {"C", true},    {"c:\\SAVE\\", true}, {"D:", true},
      {"A:", false},  // mapped, but a diskette drive
      {"B:", false},  // not mapped at all
      {"E", false},   {"", false},          {"\\SAVE\\", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ISFIXED(c.drive), c.fixed) << '"' << c.drive << '"';
  EXPECT_FALSE(ISFIXED());
}

TEST_F(DiskChecks, TotalSpaceOfTheTablesCountsAMissingOneAsMinusOne) {
  test::Session s;
  DATAPATH("C:\\LEAGUE\\");
  // The directory named awards.dbf gives -1, which goes into the sum as it is: 1734 - 1 = 1733.
  EXPECT_EQ(TOTSPACE(), 1000 + 200 + 30 + 4 + 500 - 1);
}

}  // namespace

namespace {

TEST(TotalSpace, ClosesTheTablesFirstSoTheSizesAreFinal) {
  lr::test::DosTree tree;
  lr::test::Session s;
  tree.make_dir("c/league");
  s.tables().set_data_directory(tree.host("c/league").string());
  for (const char* t : {"bowler.dbf", "team.dbf", "scores.dbf", "tscores.dbf", "rules.dbf"})
    tree.write_file(std::string("c/league/") + t, "12345");
  const lr::FieldDef fields[] = {{"ANAME", lr::FieldType::Character, 30}};
  s.tables().create_table("AWARDS", fields);
  // AWARDS is left open with 50 fresh records when the total is asked for. Were it not closed
  // first, records still held in memory could be missing from the size.
  lr::WorkArea& awards = s.tables().use("AWARDS");
  for (int i = 0; i < 50; ++i) {
    awards.append_blank();
    awards.set_str("ANAME", "Triplicate");
  }
  lr::DATAPATH("C:\\LEAGUE\\");
  const double total = lr::TOTSPACE();
  EXPECT_EQ(lr::work_areas().find("AWARDS"), nullptr);
  EXPECT_EQ(total, 5 * 5 + static_cast<double>(std::filesystem::file_size(tree.host("c/league/AWARDS.DBF"))));
  // A record takes 30 bytes for the field and one for the deletion mark, so the total must exceed
  // 25 + 50 * 31 = 1575; the file's header makes up the rest.
  EXPECT_GT(total, 5 * 5 + 50 * 31);
  lr::reset_settings();
}

}  // namespace
