// LANEROLL_PUBLISH in the real program: the site is written at start and
// again, after a team's night is posted, once the user is back at the menu;
// a site that cannot be written shows one line and the night is posted all
// the same.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "db/tables.h"
#include "e2e/run_support.h"
#include "e2e/two_team_league.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {
namespace {

namespace fs = std::filesystem;

// Two teams of three and the starting rules, with the help tables.
void set_up_league(const TempDir& dir) {
  const MemberSeed members[] = {
      {.name = "Ann Archer", .type = "R", .sex = "F", .team = 1, .position = 1, .average = 150, .handicap = 40, .games = 30},
      {.name = "Bob Baker", .type = "R", .sex = "F", .team = 1, .position = 2, .average = 151, .handicap = 40, .games = 30},
      {.name = "Cal Cole", .type = "R", .sex = "F", .team = 1, .position = 3, .average = 152, .handicap = 40, .games = 30},
      {.name = "Dot Dunn", .type = "R", .sex = "F", .team = 2, .position = 1, .average = 153, .handicap = 40, .games = 30},
      {.name = "Eve Evans", .type = "R", .sex = "F", .team = 2, .position = 2, .average = 154, .handicap = 40, .games = 30},
      {.name = "Fay Fox", .type = "R", .sex = "F", .team = 2, .position = 3, .average = 155, .handicap = 40, .games = 30},
  };
  set_up_two_team_league(dir, members);
}

// From the score entry's first screen: the team's night typed and recorded.
void post_night(Tmux& t, const char* team, const char* team_name) {
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn or ESC to exit")) << t.text();
  t.send_keys({"Enter", "Enter"});
  t.send_text(team);
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text(team_name)) << t.text();
  ASSERT_TRUE(t.wait_for_text("Put a Y in the Prebowl column to indicate prebowls")) << t.text();
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Enter game scores and press PgDn")) << t.text();
  t.send_text("150160170180190200140150160");
  ASSERT_TRUE(t.wait_for_text("Press ESC to correct any errors otherwise press PgDn")) << t.text();
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Record scores ?")) << t.text();
  t.send_keys({"Enter"});
}

TEST(EndToEnd, TheSiteFollowsTheNightsPostedAndNeverStopsOne) {
  SKIP_WITHOUT_TMUX();
  TempDir dir, place;
  set_up_league(dir);
  const fs::path site = place.path() / "site";
  Tmux t("export LANEROLL_PUBLISH=" + shell_quote(site.string()) + "; " + run_and_report(dir, "/NL"));
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  // Written at start.
  EXPECT_NE(file_bytes(site / "index.html").find("No team nights have been bowled yet."), std::string::npos);
  t.send_keys({"s"});
  ASSERT_TRUE(t.wait_for_text("Ranking Point Scoring")) << t.text();
  t.send_keys({"a"});

  ASSERT_NO_FATAL_FAILURE(post_night(t, "1", "Pin Pals"));
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn or ESC to exit")) << t.text();
  // Written once the user is back at the menu, the step's own wait over.
  EXPECT_EQ(file_bytes(site / "scores.csv").find("Ann Archer"), std::string::npos);
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Ranking Point Scoring")) << t.text();
  const std::string posted = "Ann Archer,1,Pin Pals,1,150,R,160,R,170,R,480";
  for (int i = 0; i < 100 && file_bytes(site / "scores.csv").find(posted) == std::string::npos; ++i)
    ::usleep(50'000);
  EXPECT_NE(file_bytes(site / "scores.csv").find(posted), std::string::npos) << file_bytes(site / "scores.csv");
  EXPECT_TRUE(fs::exists(site / "bowler" / "0001.html"));
  EXPECT_EQ(t.text().find("Web site not written"), std::string::npos) << t.text();

  // Where the site goes is now a file: the next night is posted anyway.
  fs::remove_all(site);
  std::ofstream(site) << "in the way";
  t.send_keys({"a"});
  ASSERT_NO_FATAL_FAILURE(post_night(t, "2", "Alley Cats"));
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn or ESC to exit")) << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Web site not written: Not a directory")) << t.text();
  ASSERT_TRUE(t.wait_for_text("Ranking Point Scoring")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));

  WorkAreas areas;
  areas.set_data_directory(dir.str());
  EXPECT_EQ(areas.use("SCORES").rec_count(), 10u) << "both nights, vacancies included";
  EXPECT_EQ(areas.use("TSCORES").rec_count(), 2u);
  areas.close_all();
}

}  // namespace
}  // namespace lr::test
