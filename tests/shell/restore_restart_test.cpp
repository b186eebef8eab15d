// A restore of tables an earlier version wrote, through the whole program:
// the run ends after the restore, and the next start upgrades them.

#include <gtest/gtest.h>

#include <filesystem>

#include "db/bowlinit.h"
#include "db/layout_versions.h"
#include "db/tables.h"
#include "helptext/help_table.h"
#include "league/settings.h"
#include "platform/keys/keyboard.h"
#include "platform/table/workarea.h"
#include "shell/laneroll.h"
#include "support/console_transcript.h"
#include "support/dos_tree.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

class RestoreRestart : public ::testing::Test {
 protected:
  RestoreRestart() : tree_({{"LANEROLL_DRIVE_B", "{tree}/b"}}, "c/league") {
    tree_.make_dir("b");
    WorkAreas& areas = s_.tables();
    areas.set_data_directory(league());
    BOWLINIT();
    WorkArea& r = areas.use(kRulesFile);
    r.go_top();
    r.set_str("BKUPDRIVE", "B:");
    r.set_str("BKUPPATH", "");
    r.commit();
    areas.close_all();
    write_help_table(areas, {{.proc = "LANEROLL", .var = "-", .row = 6, .col = 12, .width = 30, .lines = 3,
                              .text = "Choose a function."}});
    // The backup set: today's tables, but members as an earlier version
    // kept them (23 fields).
    for (const char* t : {"TEAM", "SCORES", "TSCORES", "RULES", "AWARDS"})
      fs::copy_file(fs::path(league()) / (std::string(t) + ".DBF"), tree_.host(std::string("b/") + t + ".BAK"));
    const std::string old = tree_.host("b/BOWLER.BAK").string();
    areas.create_table(old, first_fields(bowler_fields(), 23));
    WorkArea& b = areas.use(old, "OLD");
    for (const char* name : {"Ann Early", "Bob Early"}) {
      b.append_blank();
      b.set_num("BNO", b.recno());
      b.set_str("BNAME", name);
    }
    areas.close_all();
    areas.set_data_directory("");
  }
  std::string league() const { return tree_.host("c/league").string(); }
  bool wrote(std::string_view text) const {
    for (const auto& l : console_.lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  test::Session s_;
  test::DosTree tree_;
  test::ConsoleTranscript console_;
};

TEST_F(RestoreRestart, TheRunEndsAfterTheRestoreAndTheNextStartUpgrades) {
  s_.keys().pause();
  s_.keys().push(key_of('u'));  // Utility Functions
  s_.keys().pause();
  s_.keys().push({key_of('r'), key_of(' '), Key::Enter, Key::Enter});  // restore, the result, the alert
  EXPECT_EQ(LANEROLL({"/NL"}), 0);
  EXPECT_EQ(s_.keys().left(), 0u);
  EXPECT_TRUE(wrote("All databases have been restored"));
  EXPECT_TRUE(wrote("Please restart Quillmoor's Laneroll so"));
  EXPECT_EQ(tree_.read_file("c/league/BOWLER.DBF"), tree_.read_file("b/BOWLER.BAK"));
  // Back to DOS, not to a menu: nothing is drawn after the alert.
  const auto& lines = console_.lines();
  std::size_t alert = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find("Please restart Quillmoor's Laneroll so") != std::string::npos) alert = i;
  for (std::size_t i = alert; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].find("Quillmoor's Laneroll - "), std::string::npos) << lines[i];
  EXPECT_TRUE(console_.blank());

  console_.clear_lines();
  s_.keys().pause();  // the pause after the upgrade message runs out
  s_.keys().pause();
  s_.keys().push({Key::Esc, key_of('y')});
  EXPECT_EQ(LANEROLL({"/NL"}), 0);
  EXPECT_TRUE(wrote(std::string(bowler_upgrades().layout_with(23)->message)));
  WorkAreas& areas = s_.tables();
  areas.set_data_directory(league());
  WorkArea& b = areas.use("BOWLER");
  EXPECT_EQ(b.field_count(), 29);
  ASSERT_EQ(b.rec_count(), 2u);
  b.go_to(2);
  EXPECT_EQ(b.str("BNAME").substr(0, 9), "Bob Early");
  areas.close_all();
}

}  // namespace
}  // namespace lr
