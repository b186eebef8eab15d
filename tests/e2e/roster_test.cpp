// The roster in the real program: a letter CP437 lacks typed on the Add
// Member form is stored as its closest letter; members imported from a CSV
// file show with their accents in Members Functions.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "e2e/run_support.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {
namespace {

// Takes one data directory through two full sessions with a command-line import between them, so
// each step works on what the last one left on disk. The first session adds a single member and
// quits; the test then opens BOWLER itself to check the stored name. The import adds a second
// member, and the next session has to show that member's name in the list and city in the opened
// record. Each screen is waited for before more keys are sent, since a key sent early could reach
// the wrong prompt.
TEST(EndToEnd, TypedAndImportedLettersKeepTheirAccents) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  {
    Tmux t(run_and_report(dir, "/NL"));
    ASSERT_NO_FATAL_FAILURE(first_run_to_main_menu(t));
    t.send_keys({"m"});
    ASSERT_TRUE(t.wait_for_text("Delete Member")) << t.text();
    t.send_keys({"a"});
    ASSERT_TRUE(t.wait_for_text("Member Number:")) << t.text();
    t.send_text("\xC5\x81ukasz Nowak");  // Ł: not in CP437
    t.send_keys({"Enter", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
    t.send_text("mr");
    t.send_keys({"PgDn"});
    ASSERT_TRUE(t.wait_for_text("Member has been added")) << t.text();
    t.send_keys({"Escape"});
    ASSERT_TRUE(t.wait_for_text("Delete Member")) << t.text();
    t.send_keys({"q"});
    ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
    ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));
  }
  {
    WorkAreas areas;
    areas.set_data_directory(dir.str());
    WorkArea& b = areas.use("BOWLER");
    ASSERT_EQ(b.rec_count(), 1u);
    b.go_to(1);
    // The stored name comes back at full field width: 12 letters and 18 spaces make 30.
    EXPECT_EQ(b.str("BNAME"), "Lukasz Nowak" + std::string(18, ' '));
    areas.close_all();
  }

  const std::string csv = dir.str() + "/roster.csv";
  // Semicolons separate the columns because the heading "City, Prov/State" holds a comma itself.
  // The literals are split before "ez" and "al" because e and a are hex digits and would be read
  // as part of the \x escape.
  std::ofstream(csv, std::ios::binary) << "\xEF\xBB\xBFName;City, Prov/State;Sex (M/F);Type of bowler\r\n"
                                          "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1" "ez;Montr\xC3\xA9" "al;M;R\r\n";
  const std::string command = shell_quote(laneroll_binary()) + " --import-members " + shell_quote(csv) + " " +
                              shell_quote(dir.str()) + " > " + shell_quote(dir.str() + "/out.txt") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  Tmux t(run_and_report(dir, "/NL"));
  ASSERT_NO_FATAL_FAILURE(past_help_warning(t));
  t.send_keys({"m"});
  ASSERT_TRUE(t.wait_for_text("Delete Member")) << t.text();
  t.send_keys({"l"});
  ASSERT_TRUE(t.wait_for_text("Find Member")) << t.text();
  EXPECT_TRUE(t.wait_for_text("Jos\xC3\xA9 N\xC3\xBA\xC3\xB1" "ez")) << t.text();
  t.send_keys({"Down", "Enter"});
  ASSERT_TRUE(t.wait_for_text("Press Y to list another member")) << t.text();
  EXPECT_TRUE(t.wait_for_text("Montr\xC3\xA9" "al")) << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Delete Member")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));
}

}  // namespace
}  // namespace lr::test
