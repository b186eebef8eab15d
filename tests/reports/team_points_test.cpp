// The team points standings and the team points recap, printed to a report
// file and compared byte for byte with the pages laid out by hand.

#include <gtest/gtest.h>

#include "league/settings.h"
#include <algorithm>
#include <string>
#include <vector>

#include "report_league.h"
#include "platform/core/text.h"
#include "reports/layout.h"
#include "reports/report_date.h"
#include "reports/report_procs.h"

namespace lr::test {
namespace {

struct TeamPoints : ReportLeague {
  void four_teams() {
    seed_team({"Alley Cats", 10.5, 7, 0, 0, 17.5});
    seed_team({"Pin Pals", 12, 5.5, 0, 0, 17.5});
    seed_team({"Gutter Gang", 0, 9, 0, 0, 9});
    seed_team({"Strike Force", 8, 0, 0, 0, 8});
  }
};

TEST_F(TeamPoints, StandingsOfFourTeamsOnOnePage) {
  four_teams();
  BOWLRPTP();
  EXPECT_EQ(readable(printed()), readable(golden("team_points.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "REPORT.NTX"));
}

TEST_F(TeamPoints, TwoReportsInOneFileEachEndWithAFormFeed) {
  four_teams();
  BOWLRPTP();
  BOWLRPTP();
  EXPECT_EQ(readable(printed()), readable(golden("team_points.txt") + golden("team_points.txt")));
}

TEST_F(TeamPoints, LeagueWithoutTeamsPrintsNothing) {
  BOWLRPTP();
  EXPECT_EQ(printed(), "");
}

TEST_F(TeamPoints, TenTeamsKeepTheQuarterStandingsOnTheSamePage) {
  for (int i = 1; i <= 10; ++i) seed_team({"Team " + std::to_string(i), 0, 0, i * 1.0, 0, i * 2.0});
  BOWLRPTP();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 1u);
  const auto& p = pages[0];
  // 7 heading lines, 10 teams, two blank lines, the quarter title.
  ASSERT_EQ(p.size(), 7u + 10 + 2 + 3 + 10);
  EXPECT_EQ(p[19], centred("Team 3rd Quarter Point Standings as of 26.12.22"));
  EXPECT_EQ(p[7].substr(0, 12), "  10 Team 10");  // most points first
  // Quarter 3 ranks the teams; quarter 4 had no points.
  EXPECT_EQ(p[22], blanks(18) + "  10 " + fit("Team 10", 30) + "  " + "  10.00");
  EXPECT_EQ(p[31], blanks(18) + "   1 " + fit("Team 1", 30) + "  " + "   1.00");
}

TEST_F(TeamPoints, SixtyTeamsFillPagesByTheLineCountRule) {
  for (int i = 1; i <= 60; ++i) seed_team({"Team " + std::to_string(i), 1, 0, 0, 0, 1});
  BOWLRPTP();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 4u);
  // Aggregate: 7-line heading, a page holds 56 teams at 62 lines.
  EXPECT_EQ(pages[0].size(), 7u + 56);
  EXPECT_EQ(pages[1].size(), 7u + 4);
  // The quarter standings do not fit under them: a page of their own with
  // the 4-line heading, 59 teams, then the last one.
  EXPECT_EQ(pages[2].size(), 4u + 59);
  EXPECT_EQ(pages[2][1], centred("Team 1st Quarter Point Standings as of 26.12.22"));
  EXPECT_EQ(pages[3].size(), 4u + 1);
  // Equal points keep team-number order.
  EXPECT_EQ(pages[0][7].substr(0, 11), "   1 Team 1");
  EXPECT_EQ(pages[3][4].substr(18, 12), "  60 Team 60");
}

TEST_F(TeamPoints, ZeroPointsAreBlankInTheAggregateAndShownInTheQuarter) {
  seed_team({"Only Team", 0, 0, 0, 0, 0});
  BOWLRPTP();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 7u + 1 + 5 + 1);
  EXPECT_EQ(pages[0][7], "   1 " + fit("Only Team", 30) + blanks(43));  // every figure blank
  EXPECT_EQ(pages[0][13], blanks(18) + "   1 " + fit("Only Team", 30) + "     0.00");
}

TEST_F(TeamPoints, ReportDateDatesTheHeadingAndEscKeepsTheDateShown) {
  const struct {
    const char* typed;
    Key end;
    const char* date;
  } cases[] = {{"261201", Key::Enter, "26.12.01"}, {"2701", Key::Esc, "26.12.01"}, {"270105", Key::PgDn, "27.01.05"}};
  four_teams();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    tp.printer.direct_to_file(out);
    s.keys().type(c.typed);
    s.keys().push(c.end);
    EXPECT_EQ(date_text(RPT_DATE()), c.date);
    EXPECT_EQ(date_text(DFLTDATE()), c.date);
    EXPECT_NE(s.row(24).find("Producing report ... Please wait"), std::string::npos);
    EXPECT_EQ(s.row(22), "") << "the prompt is cleared";
    BOWLRPTP();
    const auto pages = pages_of(printed());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][1], centred(std::string("Team Aggregate Point Standings as of ") + c.date));
  }
}

}  // namespace
}  // namespace lr::test
