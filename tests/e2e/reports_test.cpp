// Reports in the real program: the team points standings sent to a print
// command that stands for the system's spooler, as one job with the
// printed bytes and the job's name in LANEROLL_JOB.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "e2e/run_support.h"
#include "support/pdf_read.h"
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
  const std::string job = file_bytes(jobs[0]);
  EXPECT_EQ(file_bytes(jobs[0].string() + ".name"), "Team Points List");
  EXPECT_EQ(job.substr(0, 2), "\r\n");
  EXPECT_NE(job.find("Team Aggregate Point Standings as of "), std::string::npos) << job;
  EXPECT_NE(job.find("\r\n   1 Pin pals"), std::string::npos) << job;
  EXPECT_EQ(job.back(), '\f');
  EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 1);
}

// The weekly reports as PDF: through "pdf|" to a command that stands for the
// spooler, each report a PDF job of its own; then into WEEK.PDF chosen on
// the print options screen, one PDF with the same reports bookmarked.
TEST(EndToEnd, WeeklyReportsAsPdfJobsAndAsOnePdfFile) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  TempDir spool;
  Tmux t(run_and_report(dir, "/NL"), 80, 25,
         {{"LANEROLL_LPT1", "pdf|cat > " + shell_quote((spool.path() / "job").string()) + ".$$"}});
  ASSERT_NO_FATAL_FAILURE(first_run_to_main_menu(t));
  ASSERT_NO_FATAL_FAILURE(add_team(t, "pin pals"));
  t.send_keys({"p"});
  ASSERT_TRUE(t.wait_for_text("Turkey Shoot Sheets")) << t.text();
  const auto weekly = [&t] {
    t.send_keys({"w"});
    ASSERT_TRUE(t.wait_for_text("The date used for the report is")) << t.text();
    t.send_keys({"Enter"});
    ASSERT_TRUE(t.wait_for_text("Print all of the standard reports listed")) << t.text();
  };
  ASSERT_NO_FATAL_FAILURE(weekly());
  t.send_keys({"o"});
  ASSERT_TRUE(t.wait_for_text("Printing Destinations")) << t.text();
  t.send_keys({"F", "Enter"});
  t.send_text("week.pdf");
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Set Printing Options for all Reports")) << t.text();
  ASSERT_NO_FATAL_FAILURE(weekly());
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
  ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));

  const auto week = dir.path() / "WEEK.PDF";
  const std::vector<std::pair<std::string, int>> marks = pdf_bookmarks(week);
  ASSERT_GE(marks.size(), 2u) << "the standings and the roster at least";
  EXPECT_EQ(marks.front().first, "Team Points List");
  std::vector<std::filesystem::path> jobs;
  for (const auto& e : std::filesystem::directory_iterator(spool.path())) jobs.push_back(e.path());
  ASSERT_EQ(jobs.size(), marks.size()) << "a job for each report that printed";
  int pages = 0;
  std::vector<std::string> names;
  for (const auto& j : jobs) {
    const std::string pdf = file_bytes(j);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << j;
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos) << j;
    pages += pdf_page_count(j);
    const auto job_marks = pdf_bookmarks(j);
    ASSERT_EQ(job_marks.size(), 1u) << j;
    names.push_back(job_marks[0].first);
  }
  EXPECT_EQ(pages, pdf_page_count(week));
  std::vector<std::string> in_file;
  for (const auto& m : marks) in_file.push_back(m.first);
  std::sort(names.begin(), names.end());
  std::sort(in_file.begin(), in_file.end());
  EXPECT_EQ(names, in_file);
}

}  // namespace
}  // namespace lr::test
