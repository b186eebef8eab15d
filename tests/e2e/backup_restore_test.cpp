// Backup to a diskette drive mapped to a directory, and a restore from it,
// in the real program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/run_support.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {
namespace {

std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds a team from the main menu and comes back to it.
void add_team(Tmux& t, const std::string& name) {
  t.send_keys({"t"});
  ASSERT_TRUE(t.wait_for_text("Delete Team")) << t.text();
  t.send_keys({"a"});
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn to add or ESC to ignore")) << t.text();
  t.send_text(name);
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Team has been added")) << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Delete Team")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
}

TEST(EndToEnd, BackupToADisketteDriveAndRestoreFromIt) {
  SKIP_WITHOUT_TMUX();
  TempDir dir, diskette;
  Tmux t("export LANEROLL_DRIVE_B=" + shell_quote(diskette.str()) + "; " + run_and_report(dir, "/NL"));
  for (const char* page : {"League Rules 1/4", "League Rules 2/4", "League Rules 3/4", "League Rules 4/4"}) {
    ASSERT_TRUE(t.wait_for_text(page)) << t.text();
    t.send_keys({"Escape"});
  }
  ASSERT_TRUE(t.wait_for_text("Help is not available.")) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  add_team(t, "pin pals");

  // The backup: the new league's backup drive is B:, a diskette drive.
  t.send_keys({"u"});
  ASSERT_TRUE(t.wait_for_text("Start New Season")) << t.text();
  t.send_keys({"b"});
  ASSERT_TRUE(t.wait_for_text("Press any key to start backup or press ESC to exit")) << t.text();
  EXPECT_NE(t.rows().at(23).find("Place backup diskette into Drive B:"), std::string::npos) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("All databases have been backed up.")) << t.text();
  EXPECT_NE(t.rows().at(23).find("AWARDS database backed up"), std::string::npos) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Start New Season")) << t.text();
  for (const char* f : {"BOWLER", "TEAM", "SCORES", "TSCORES", "RULES", "AWARDS"})
    EXPECT_TRUE(std::filesystem::exists(diskette.path() / (std::string(f) + ".BAK"))) << f;
  const std::string team_backup = bytes_of(diskette.path() / "TEAM.BAK");
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();

  // A second team after the backup, which the restore takes away again.
  add_team(t, "gutter kings");
  EXPECT_NE(bytes_of(dir.path() / "TEAM.DBF"), team_backup);

  t.send_keys({"u"});
  ASSERT_TRUE(t.wait_for_text("Start New Season")) << t.text();
  t.send_keys({"r"});
  ASSERT_TRUE(t.wait_for_text("Press any key to start restore or press ESC to exit")) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("All databases have been restored")) << t.text();
  EXPECT_NE(t.rows().at(23).find("TEAM SCORES database reindexed"), std::string::npos) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Start New Season")) << t.text();  // current tables: no restart
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Exit to DOS")) << t.text();
  t.send_keys({"y"});
  ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();
  expect_restored(t);

  EXPECT_EQ(bytes_of(dir.path() / "TEAM.DBF"), team_backup);
  WorkAreas areas;
  areas.set_data_directory(dir.str());
  WorkArea& team = areas.use("TEAM");
  ASSERT_EQ(team.rec_count(), 1u);
  team.go_to(1);
  EXPECT_EQ(team.str("TNAME").substr(0, 8), "Pin pals");
  areas.close_all();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "SCORESD.NTX"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "TSCORESD.NTX"));
}

}  // namespace
}  // namespace lr::test
