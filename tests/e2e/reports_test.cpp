// Reports in the real program: the team points standings sent to a print
// command that stands for the system's spooler, as one job with the
// printed bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/run_support.h"
#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {
namespace {

TEST(EndToEnd, TeamPointsStandingsThroughAPrintCommand) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  TempDir spool;
  Tmux t(run_and_report(dir, "/NL"), 80, 25,
         {{"LANEROLL_LPT1", "|cat > " + shell_quote((spool.path() / "job").string()) + ".$$"}});
  for (const char* page : {"League Rules 1/4", "League Rules 2/4", "League Rules 3/4", "League Rules 4/4"}) {
    ASSERT_TRUE(t.wait_for_text(page)) << t.text();
    t.send_keys({"Escape"});
  }
  ASSERT_TRUE(t.wait_for_text("Help is not available.")) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  t.send_keys({"t"});
  ASSERT_TRUE(t.wait_for_text("Delete Team")) << t.text();
  t.send_keys({"a"});
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn to add or ESC to ignore")) << t.text();
  t.send_text("pin pals");
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Team has been added")) << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Delete Team")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();

  t.send_keys({"p"});
  ASSERT_TRUE(t.wait_for_text("Turkey Shoot Sheets")) << t.text();
  t.send_keys({"n"});
  ASSERT_TRUE(t.wait_for_text("The date used for the report is")) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Set your printer to the top of a new page.")) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Print a report of Team Points Standings (Aggregate and Quarter)")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Exit to DOS")) << t.text();
  t.send_keys({"y"});
  ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();

  std::vector<std::filesystem::path> jobs;
  for (const auto& e : std::filesystem::directory_iterator(spool.path())) jobs.push_back(e.path());
  ASSERT_EQ(jobs.size(), 1u) << "one job for the report";
  std::ifstream in(jobs[0], std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string job = bytes.str();
  EXPECT_EQ(job.substr(0, 2), "\r\n");
  EXPECT_NE(job.find("Team Aggregate Point Standings as of "), std::string::npos) << job;
  EXPECT_NE(job.find("\r\n   1 Pin pals"), std::string::npos) << job;
  EXPECT_EQ(job.back(), '\f');
  EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 1);
}

}  // namespace
}  // namespace lr::test
