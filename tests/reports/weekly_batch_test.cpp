// The weekly batch end to end: the twelve reports of a small league into one
// report file from the reports menu, and the batch stopped by an Esc typed
// while the third report prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report_league.h"
#include "reports/report_names.h"
#include "support/pdf_read.h"
#include "reports/frame.h"
#include "reports/report_procs.h"
#include "reports/reports_menu.h"

namespace lr::test {
namespace {

// Each report of the batch, in its order: its name, its procedure and a
// text of its first page.
struct Expected {
  const char* name;
  void (*run)();
  const char* title;
};
const Expected kWeekly[] = {
    {"BOWLRPTP", BOWLRPTP, "Team Aggregate Point Standings as of 26.12.22"},
    {"BOWLRPSM", BOWLRPSM, "League Summary Statistics as of 26.12.22"},
    {"BOWLRPTR", BOWLRPTR, "Thursday Mixed Roster and Statistics as of 26.12.22"},
    {"BOWLRPAL", BOWLRPAL, "Women Ranked by Average as of 26.12.22"},
    {"BOWLRPAW", BOWLRPAW, "ABC/WIBC Awards Earned as of 26.12.22"},
    {"BOWLRPBS", BOWLRPBS, "Women's Best Game without Handicap as of 26.12.22"},
    {"BOWLRPBH", BOWLRPBH, "Women's Best Game with Handicap as of 26.12.22"},
    {"BOWLRPHS", BOWLRPHS, "Women's High Series without Handicap as of 26.12.22"},
    {"BOWLRPHH", BOWLRPHH, "Women's High Series with Handicap as of 26.12.22"},
    {"BOWLRPIA", BOWLRPIA, "Women Ranked by Most Improved Average as of 26.12.22"},
    {"BOWLRPSL", BOWLRPSL, "League Spares List as of 26.12.22"},
    {"BOWLRPSS", BOWLRPSS, "Series Scores for 26.12.22"},
};

struct WeeklyBatch : ReportLeague {
  WeeklyBatch() {
    seed_team({"Alley Cats", 10, 0, 0, 0, 10});
    seed_team({"Pin Pals", 8, 0, 0, 0, 8});
    seed_member({.name = "Ann Able", .sex = "F", .team = 1, .position = 1, .average = 160.2, .handicap = 20,
                 .games = 6, .start_avg = 155, .high_game = 190, .high_game_h = 210, .high_series = 500,
                 .high_series_h = 560});
    seed_member({.name = "Bob Best", .sex = "M", .team = 1, .position = 2, .average = 181, .handicap = 10,
                 .games = 6, .start_avg = 175, .high_game = 220, .high_game_h = 230, .high_series = 590,
                 .high_series_h = 620});
    seed_member({.name = "Cy Cole", .sex = "M", .team = 2, .position = 1, .average = 150, .handicap = 30,
                 .games = 6, .high_game = 170, .high_game_h = 200, .high_series = 470, .high_series_h = 560});
    seed_member({.name = "Di Spare", .type = "S", .sex = "F", .average = 155, .handicap = 25, .games = 3});
    seed_night({.date = "26.12.15", .team = 1, .g1 = 700, .g2 = 720, .g3 = 690, .hcap = 60});
    seed_night({.date = "26.12.15", .team = 2, .g1 = 650, .g2 = 640, .g3 = 660, .hcap = 90});
    seed_award({.date = day("26.12.15"), .member = 2, .games = {220, 200, 210}, .average = 181,
                .handicap = 10, .count = 6, .text = "Series 100 Over"});
  }

  // One report alone into a fresh report file.
  std::string alone(void (*report)()) {
    tp.printer.direct_to_file(out);
    report();
    return printed();
  }
  // Every weekly report alone, in the batch's order.
  std::vector<std::string> each_alone() {
    std::vector<std::string> bytes;
    for (const BatchReport& r : weekly_reports()) bytes.push_back(alone(r.run));
    tp.printer.direct_to_file(out);
    return bytes;
  }
};

TEST_F(WeeklyBatch, TwelveReportsIntoOneFileInOrderEachEndingWithAFormFeed) {
  ASSERT_EQ(weekly_reports().size(), std::size(kWeekly));
  const std::vector<std::string> singles = each_alone();
  std::string expected;
  for (std::size_t i = 0; i < singles.size(); ++i) {
    const std::string name = weekly_reports()[i].name;
    SCOPED_TRACE(name);
    ASSERT_EQ(name, kWeekly[i].name);
    EXPECT_EQ(weekly_reports()[i].run, kWeekly[i].run) << "each name runs its own procedure";
    expected += singles[i];
    ASSERT_FALSE(singles[i].empty());
    EXPECT_EQ(singles[i].back(), '\f');
    const auto pages = pages_of(singles[i]);
    ASSERT_FALSE(pages.empty());
    std::string first_page;
    for (const std::string& line : pages[0]) first_page += line + "\n";
    EXPECT_NE(first_page.find(kWeekly[i].title), std::string::npos) << first_page;
  }

  // From the menu: W, the report date kept with Enter, then Quit.
  s.tables().close_all();
  s.keys().pause();
  s.keys().push({key_of('W'), Key::Enter});
  s.keys().pause();
  s.keys().push(Key::Esc);
  BOWLRPTM();
  EXPECT_EQ(readable(printed()), readable(expected));
}

// The third report of the batch, with an Esc typed while it prints: after
// it looked for a waiting Esc (a report reads no keys while it prints, so
// the key is in the buffer when it ends).
ScriptedKeys* g_keys = nullptr;
void third_with_esc() {
  weekly_reports()[2].run();
  g_keys->push(Key::Esc);
}

TEST_F(WeeklyBatch, EscDuringTheThirdReportLeavesExactlyThree) {
  const std::vector<std::string> singles = each_alone();
  std::vector<BatchReport> batch(weekly_reports().begin(), weekly_reports().end());
  g_keys = &s.keys();
  batch[2].run = third_with_esc;
  EXPECT_FALSE(run_guarded([&] { run_batch(batch); }));
  EXPECT_EQ(readable(printed()), readable(singles[0] + singles[1] + singles[2]));
  EXPECT_EQ(pages_of(printed()).size(), 3u) << "the standings, the summary and the roster, a page each";
}

// The batch into WEEK.PDF: the printer's pages one for one, their text in
// its columns, a bookmark at each report's first page.
TEST_F(WeeklyBatch, IntoAPdfFileAsOnePdfPageForPageWithABookmarkPerReport) {
  run_batch(weekly_reports());
  const std::string text = printed();
  const auto week = dir.path() / "WEEK.PDF";
  tp.printer.direct_to_file(week);
  run_batch(weekly_reports());
  EXPECT_EQ(pdf_page_count(week), std::count(text.begin(), text.end(), '\f'));
  EXPECT_EQ(pdf_page_lines(week), printed_page_lines(text));
  std::vector<std::pair<std::string, int>> marks;
  int page = 1;
  for (const std::string& single : each_alone()) {
    marks.emplace_back(std::string(report_name(weekly_reports()[marks.size()].name)), page);
    page += static_cast<int>(std::count(single.begin(), single.end(), '\f'));
  }
  EXPECT_EQ(pdf_bookmarks(week), marks);
}

TEST_F(WeeklyBatch, EscLeavesAPdfOfTheReportsPrintedOrNone) {
  const std::vector<std::string> singles = each_alone();
  const auto week = dir.path() / "WEEK.PDF";
  g_keys = &s.keys();
  {
    tp.printer.direct_to_file(week);
    std::vector<BatchReport> batch(weekly_reports().begin(), weekly_reports().end());
    batch[2].run = third_with_esc;
    EXPECT_FALSE(run_guarded([&] { run_batch(batch); }));
    s.keyboard().flush();
    EXPECT_EQ(pdf_page_lines(week), printed_page_lines(singles[0] + singles[1] + singles[2]));
    EXPECT_EQ(pdf_bookmarks(week).size(), 3u);
  }
  tp.printer.direct_to_file(week);
  s.keys().push(Key::Esc);
  EXPECT_FALSE(run_guarded([&] { run_batch(weekly_reports()); }));
  EXPECT_FALSE(std::filesystem::exists(week)) << "nothing printed, no file";
}

}  // namespace
}  // namespace lr::test
