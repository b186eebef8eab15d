// The summary report: the season's record holders on one page.

#include <gtest/gtest.h>

#include <string>

#include "report_league.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr::test {
namespace {

struct Summary : ReportLeague {};

TEST_F(Summary, RecordHoldersOfTeamsAndMembers) {
  seed_team({"Alley Cats"});
  seed_team({"Pin Pals"});
  seed_night({.date = "26.09.03", .team = 1, .g1 = 1050, .g2 = 900, .g3 = 950, .hcap = 100});
  // Shares the high game (the first met keeps it); game 2 lost to the
  // line-up rule keeps the night out of the lows.
  seed_night({.date = "26.09.03", .team = 2, .g1 = 1050, .g2 = 0, .g3 = 980, .hcap = 120});
  seed_night({.date = "26.09.10", .team = 2, .g1 = 500, .g2 = 500, .g3 = 500, .type = "T"});
  seed_night({.date = "26.09.10", .team = 1, .g1 = 800, .g2 = 1000, .g3 = 990, .hcap = 90});
  seed_night({.date = "26.09.17", .team = 2, .g1 = 1300, .g2 = 1300, .g3 = 1300, .type = "A"});
  seed_member({.name = "Ann Able", .sex = "F", .average = 165.04, .start_avg = 160, .high_game = 200,
               .high_game_h = 230, .high_series = 550, .high_series_h = 640});
  // 165.03 - 160 beats the 5.0 kept for Ann; 165.03 beats the 165.0 kept.
  seed_member({.name = "Beth Best", .sex = "F", .average = 165.03, .start_avg = 160, .high_game = 200,
               .high_game_h = 240, .high_series = 560, .high_series_h = 630});
  seed_member({.name = "Carl Cool", .sex = "M", .average = 190.25, .high_game = 250, .high_game_h = 260,
               .high_series = 700, .high_series_h = 730});
  seed_member({.name = "Dan Dee", .sex = "X", .average = 185, .start_avg = 190, .high_game = 240,
               .high_game_h = 270, .high_series = 650, .high_series_h = 740});
  seed_member({.name = "Sue Spare", .type = "S", .sex = "F", .average = 220, .start_avg = 100,
               .high_game = 299, .high_game_h = 299, .high_series = 800, .high_series_h = 800});
  BOWLRPSM();
  EXPECT_EQ(readable(printed()), readable(golden("summary.txt")));
}

TEST_F(Summary, NoScoresNoWomenNoStartAveragesLeaveOnlyTheHeadingsAndBlankLines) {
  seed_team({"Alley Cats"});
  seed_member({.name = "Carl Cool", .sex = "M", .average = 190, .high_game = 250});
  BOWLRPSM();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 1u);
  const auto& p = pages[0];
  ASSERT_EQ(p.size(), 4u + 3 + 4 + 3 + 2 + 1 + 2 + 1 + 1 + 2 + 1);
  EXPECT_EQ(p[4], centred("Team Statistics"));
  for (std::size_t i = 7; i < 11; ++i) EXPECT_EQ(p[i], "") << i;
  EXPECT_EQ(p[11], centred("Member Statistics"));
  EXPECT_EQ(p[14], "Mens High Game Scratch ..........  250 " + fit("Carl Cool", 30));
  // High game with handicap, the series: all 0, not shown; their blank lines are.
  EXPECT_EQ(p[21], "Mens High Average ............... 190.0 " + fit("Carl Cool", 30));
  for (const std::string& line : p) EXPECT_NE(line.substr(0, 6), "Ladies");
  EXPECT_EQ(p.back(), "");
}

TEST_F(Summary, EscWaitingPrintsNothing) {
  seed_member(MemberSeed{.name = "Carl Cool"});
  s.keys().push(Key::Esc);
  EXPECT_THROW(BOWLRPSM(), ReportAbandoned);
  EXPECT_EQ(printed(), "");
}

}  // namespace
}  // namespace lr::test
