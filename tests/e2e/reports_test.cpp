// Reports in the real program: the team points standings sent to a print
// command that stands for the system's spooler, as one job with the
// printed bytes and the job's name in LANEROLL_JOB.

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
  const std::string spooled = shell_quote((spool.path() / "job").string()) + ".$$";
  Tmux t(run_and_report(dir, "/NL"), 80, 25,
         {{"LANEROLL_LPT1", "|cat > " + spooled + "; printf '%s' \"$LANEROLL_JOB\" > " + spooled + ".name"}});
  ASSERT_NO_FATAL_FAILURE(first_run_to_main_menu(t));
  ASSERT_NO_FATAL_FAILURE(add_team(t, "pin pals"));

  t.send_keys({"p"});
  ASSERT_TRUE(t.wait_for_text("Turkey Shoot Sheets")) << t.text();
  t.send_keys({"n"});
  ASSERT_TRUE(t.wait_for_text("The date used for the report is")) << t.text();
  t.send_keys({"Enter"});  // no paper to line up for a command
  ASSERT_TRUE(t.wait_for_text("Print a report of Team Points Standings (Aggregate and Quarter)")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));

  std::vector<std::filesystem::path> jobs;
  for (const auto& e : std::filesystem::directory_iterator(spool.path()))
    if (e.path().extension() != ".name") jobs.push_back(e.path());
  ASSERT_EQ(jobs.size(), 1u) << "one job for the report";
  const auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  const std::string job = slurp(jobs[0]);
  EXPECT_EQ(slurp(jobs[0].string() + ".name"), "Team Points List");
  EXPECT_EQ(job.substr(0, 2), "\r\n");
  EXPECT_NE(job.find("Team Aggregate Point Standings as of "), std::string::npos) << job;
  EXPECT_NE(job.find("\r\n   1 Pin pals"), std::string::npos) << job;
  EXPECT_EQ(job.back(), '\f');
  EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 1);
}

}  // namespace
}  // namespace lr::test
