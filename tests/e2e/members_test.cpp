// Members and teams in the real program: from the main menu, a team added,
// a member put on it, the team listed with its line-up, and the tables on
// disk afterwards.

#include <gtest/gtest.h>

#include "e2e/run_support.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {
namespace {

TEST(EndToEnd, TeamAndMemberFromTheMainMenu) {
  SKIP_WITHOUT_TMUX();
  // Each wait is for a text a menu draws only after it has emptied the
  // keyboard buffer, so no key sent next is thrown away.
  TempDir dir;
  Tmux t(run_and_report(dir, "/NL"));
  ASSERT_NO_FATAL_FAILURE(first_run_to_main_menu(t));

  ASSERT_NO_FATAL_FAILURE(add_team(t, "pin pals"));

  t.send_keys({"m"});
  ASSERT_TRUE(t.wait_for_text("Delete Member")) << t.text();
  t.send_keys({"a"});
  ASSERT_TRUE(t.wait_for_text("Member Number:")) << t.text();
  t.send_text("ann mcrae");
  t.send_keys({"Enter", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
  t.send_text("fr165");
  t.send_keys({"Enter", "Enter"});
  t.send_text("1");
  t.send_keys({"Enter"});
  t.send_text("2");
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Member has been added")) << t.text();
  EXPECT_NE(t.rows().at(18).find("Pin pals"), std::string::npos) << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Delete Member")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();

  t.send_keys({"t"});
  ASSERT_TRUE(t.wait_for_text("Delete Team")) << t.text();
  t.send_keys({"l"});
  ASSERT_TRUE(t.wait_for_text("Find Team")) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Press Y to list another team or press Esc to exit")) << t.text();
  const auto rows = t.rows();
  EXPECT_EQ(rows.at(10).substr(10, 14), "   1 Ann McRae") << t.text();
  EXPECT_EQ(rows.at(11).substr(10, 13), "   0 John Doe") << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Delete Team")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));
  expect_restored(t);

  WorkAreas areas;
  areas.set_data_directory(dir.str());
  WorkArea& b = areas.use("BOWLER");
  ASSERT_EQ(b.rec_count(), 1u);
  b.go_to(1);
  EXPECT_EQ(b.str("BNAME"), "Ann McRae" + std::string(21, ' '));
  EXPECT_EQ(b.num("BTEAMNO"), 1);
  EXPECT_EQ(b.num("BPOSITION"), 2);
  EXPECT_EQ(b.num("BSTARTAVG"), 165);
  WorkArea& tm = areas.use("TEAM");
  ASSERT_EQ(tm.rec_count(), 1u);
  tm.go_to(1);
  EXPECT_EQ(tm.str("TNAME"), "Pin pals" + std::string(22, ' '));
  areas.close_all();
}

}  // namespace
}  // namespace lr::test
