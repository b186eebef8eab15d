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

// Binary mode keeps each byte as it is on disk, so two results can be compared for exact equality.
// A file that cannot be opened gives an empty string, not an error.
std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Proves the restore by undoing a change: one team is backed up, a second is added, and the
// restore must bring TEAM.DBF back to the backed-up bytes.
TEST(EndToEnd, BackupToADisketteDriveAndRestoreFromIt) {
  SKIP_WITHOUT_TMUX();
  TempDir dir, diskette;
  // The export runs in the pane's shell before the program's own command, so the program inherits
  // the drive mapping.
  Tmux t("export LANEROLL_DRIVE_B=" + shell_quote(diskette.str()) + "; " + run_and_report(dir, "/NL"));
  ASSERT_NO_FATAL_FAILURE(first_run_to_main_menu(t));
  add_team(t, "pin pals");

  // The backup: the new league's backup drive is B:, a diskette drive.
  t.send_keys({"u"});
  ASSERT_TRUE(t.wait_for_text("Start New Season")) << t.text();
  t.send_keys({"b"});
  ASSERT_TRUE(t.wait_for_text("Press any key to start backup or press ESC to exit")) << t.text();
  // Rows count from 0, so this is the 24th row of the screen.
  EXPECT_NE(t.rows().at(23).find("Place backup diskette into Drive B:"), std::string::npos) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("All databases have been backed up.")) << t.text();
  EXPECT_NE(t.rows().at(23).find("AWARDS database backed up"), std::string::npos) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Start New Season")) << t.text();
  for (const char* f : {"BOWLER", "TEAM", "SCORES", "TSCORES", "RULES", "AWARDS"})
    EXPECT_TRUE(std::filesystem::exists(diskette.path() / (std::string(f) + ".BAK"))) << f;
  // Read before the second team is added. The same bytes serve twice below: TEAM.DBF must differ
  // from them before the restore and equal them after it.
  const std::string team_backup = bytes_of(diskette.path() / "TEAM.BAK");
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();

  // A second team after the backup, which the restore takes away again.
  add_team(t, "gutter kings");
  // Without this difference the equality after the restore would prove nothing.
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
  ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));
  expect_restored(t);

  // Compared after the program has ended, so everything it writes on the way out is included.
  EXPECT_EQ(bytes_of(dir.path() / "TEAM.DBF"), team_backup);
  WorkAreas areas;
  areas.set_data_directory(dir.str());
  WorkArea& team = areas.use("TEAM");
  ASSERT_EQ(team.rec_count(), 1u);
  team.go_to(1);
  // The name was typed in small letters and is stored with a capital. The field is padded with
  // blanks, hence the first 8 characters.
  EXPECT_EQ(team.str("TNAME").substr(0, 8), "Pin pals");
  areas.close_all();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "SCORESD.NTX"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "TSCORESD.NTX"));
}

}  // namespace
}  // namespace lr::test
