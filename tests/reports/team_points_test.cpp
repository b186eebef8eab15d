// The team points standings and the team points recap, printed to a report
// file and compared byte for byte with the pages laid out by hand.

#include <gtest/gtest.h>

#include "league/settings.h"
#include "report_league.h"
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

}  // namespace
}  // namespace lr::test
