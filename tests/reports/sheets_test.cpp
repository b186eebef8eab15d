// Score sheets, turkey shoot sheets and fee statements, printed to a report
// file and compared with the pages laid out by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "league/settings.h"
#include "report_league.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr::test {
namespace {

struct Sheets : ReportLeague {
  // Handicap: 80 percent of the difference to 200. Team 1 has three regular
  // members (one established, one from last year's 152.6, one from the
  // men's default) and a spare and an inactive member; team 2 five regular
  // members out of position order, two of them on position 4; team 3 one.
  void league() {
    SCMARK(200);
    SCPERCENT(0.8);
    HCAPMIN(0);
    ESTAVG(9);
    DEFAVGM(160);
    DEFAVGF(140);
    JDOEAVG(149.96);
    JDOEHCAP(44);
    seed_team({"Alley Cats"});
    seed_team({"Pin Pals"});
    seed_team({"Lone Stars"});
    seed_member({.name = "Dora Dunn", .sex = "F", .team = 2, .position = 2, .average = 179.94, .handicap = 17,
                 .games = 9});
    seed_member({.name = "Ann Able", .sex = "F", .team = 1, .position = 1, .average = 179.96, .handicap = 16,
                 .games = 12});
    seed_member({.name = "Sue Spare", .type = "S", .sex = "F", .team = 1, .position = 2, .average = 199,
                 .handicap = 1, .games = 12});
    seed_member({.name = "Earl East", .sex = "M", .team = 2, .position = 1, .average = 190, .handicap = 8,
                 .games = 20});
    seed_member({.name = "Beth Best", .sex = "F", .team = 1, .position = 2, .average = 150, .handicap = 40,
                 .games = 6, .start_avg = 152.6});
    seed_member({.name = "Fay Fox", .sex = "F", .team = 2, .position = 4, .handicap = 50});
    seed_member({.name = "Ivan Idle", .type = "I", .sex = "M", .team = 1, .position = 3, .average = 198,
                 .handicap = 2, .games = 30});
    seed_member({.name = "Gus Gray", .sex = "M", .team = 2, .position = 4, .average = 170, .handicap = 24,
                 .games = 10});
    seed_member({.name = "Carl Cole", .sex = "M", .team = 1, .position = 3, .average = 150, .handicap = 30,
                 .games = 3});
    seed_member({.name = "Hal Hunt", .sex = "M", .team = 2, .position = 5, .average = 160, .handicap = 32,
                 .games = 10});
    seed_member({.name = "Lou Lone", .sex = "M", .team = 3, .position = 1, .average = 200, .games = 15});
    seed_member({.name = "Nat None", .sex = "M", .average = 230, .handicap = 3, .games = 15});
  }
};

TEST_F(Sheets, ScoreSheetsWithVacanciesAndTheTeamHandicap) {
  league();
  BOWLRPSS();
  EXPECT_EQ(readable(printed()), readable(golden("score_sheets.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "REPORT.NTX"));
}

TEST_F(Sheets, ScoreSheetAverageOfAMemberAsHisGamesGrow) {
  const struct {
    double games;
    std::string slot;  // average and handicap columns 34-41
  } cases[] = {
      {6, "153   38"},  // last year's 152.6, and its handicap
      {9, "179   17"},  // his own 179.94 with the fraction dropped
  };
  SCMARK(200);
  SCPERCENT(0.8);
  HCAPMIN(0);
  ESTAVG(9);
  seed_team({"Alley Cats"});
  seed_member({.name = "Ned Grow", .team = 1, .position = 1, .average = 179.94, .handicap = 17,
               .start_avg = 152.6});
  WorkArea& bowler = s.tables().select("BOWLER");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.games);
    bowler.go_to(1);
    bowler.set_num("BNGAMES", c.games);
    bowler.commit();
    tp.printer.direct_to_file(out);
    BOWLRPSS();
    const auto pages = pages_of(printed());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][7].substr(0, 41), "   " + fit("Ned Grow", 30) + c.slot);
  }
}

// The team copy starts below the half page, MAXLPP / 2 + 1 unrounded: the
// league copy of a 4-player team counts 25 lines, then blank lines while the
// count is below the half page, then two blank lines and the title.
TEST_F(Sheets, ScoreSheetTeamCopyStartsBelowTheHalfPage) {
  const struct {
    double page_length;
    std::size_t title_line;  // of the team copy, from 0
  } cases[] = {
      {62, 25 + 7 + 2},  // half 32
      {63, 25 + 8 + 2},  // half 32.5: the count goes on to 33
      {56, 25 + 4 + 2},  // half 29
      {57, 25 + 5 + 2},  // half 29.5
  };
  seed_team({"Alley Cats"});
  seed_member({.name = "Ann Able", .sex = "F", .team = 1, .position = 1, .average = 180, .handicap = 16,
               .games = 12});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page_length);
    MAXLPP(c.page_length);
    tp.printer.direct_to_file(out);
    BOWLRPSS();
    const auto pages = pages_of(printed());
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_GT(pages[0].size(), c.title_line);
    EXPECT_NE(pages[0][c.title_line].find("(Team Copy)"), std::string::npos);
    for (std::size_t i = 25; i < c.title_line; ++i) EXPECT_EQ(pages[0][i], "") << i;
  }
}

TEST_F(Sheets, TurkeyShootSheetsOfFiveFiveAndOne) {
  league();
  TEAMMAXP(5);
  seed_member({.name = "Kim King", .sex = "F", .team = 3, .position = 2, .average = 190, .handicap = 8,
               .games = 9});
  seed_member({.name = "Max Moor", .sex = "M", .team = 3, .position = 3, .average = 120.5, .handicap = 64,
               .games = 12});
  BOWLRPTS();
  EXPECT_EQ(readable(printed()), readable(golden("turkey_sheets.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "REPORT.NTX"));
}

TEST_F(Sheets, FeeStatementsTwoToAPageAndAFreshPageOnASecondRun) {
  league();
  BOWLRPFS();
  BOWLRPFS();
  const std::string one = golden("fee_statements.txt");
  EXPECT_EQ(readable(printed()), readable(one + one));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "REPORT.NTX"));
}

TEST_F(Sheets, FeeStatementsOfFivePlayersAtSixtyTwoLines) {
  // A statement counts 25 lines: the first at the top, 7 blank lines to the
  // half page (32), the second below (57), the third on a new page.
  TEAMMAXP(5);
  for (int t = 1; t <= 3; ++t) {
    seed_team({"Team " + std::to_string(t)});
    seed_member(MemberSeed{.name = "Player " + std::to_string(t), .team = double(t), .position = 1});
  }
  BOWLRPFS();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages[0].size(), 26u + 7 + 26);
  EXPECT_EQ(pages[0][4], centred("   1 Team 1"));
  EXPECT_EQ(pages[0][33 + 4], centred("   2 Team 2"));
  ASSERT_EQ(pages[1].size(), 26u);
  EXPECT_EQ(pages[1][4], centred("   3 Team 3"));
}

TEST_F(Sheets, NoRegularMemberOnATeamPrintsNothing) {
  seed_team({"Alley Cats"});
  seed_member({.name = "Sue Spare", .type = "S", .team = 1, .position = 1});
  seed_member(MemberSeed{.name = "Nat None", .average = 150, .games = 9});
  for (void (*report)() : {BOWLRPSS, BOWLRPTS, BOWLRPFS}) {
    report();
    EXPECT_EQ(printed(), "");
  }
}

}  // namespace
}  // namespace lr::test
