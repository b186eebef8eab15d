// Score sheets, turkey shoot sheets and fee statements, printed to a report
// file and compared with the pages laid out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "league/settings.h"
#include "report_league.h"
#include "platform/core/text.h"
#include "reports/layout.h"
#include "reports/report_procs.h"
#include "reports/team_slots.h"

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

// The names a team's sheet (its league copy) and statement print, in order.
std::vector<std::string> sheet_names(const std::vector<std::string>& page) {
  std::vector<std::string> names;
  for (std::size_t i = 7; i < page.size() && page[i].size() > 57 && page[i].compare(45, 12, "_____  _____") == 0; i += 2)
    names.push_back(rtrim(page[i].substr(3, 30)));
  return names;
}
std::vector<std::string> statement_names(const std::vector<std::string>& page, std::size_t title) {
  std::vector<std::string> names;
  for (std::size_t i = title + 5; i < page.size() && page[i].size() > 63 && page[i].compare(53, 10, "__________") == 0; i += 2)
    names.push_back(rtrim(page[i].substr(3, 30)));
  return names;
}

// Every member of a team is printed, and billed, however many players a
// team has: the line-up in position order, then members without a
// position (0), then vacancies to fill the line-up; the team handicap is
// the line-up's.
TEST_F(Sheets, EveryMemberOfATeamIsPrintedTheOnesWithoutAPositionAfterTheLineUp) {
  const struct {
    const char* what;
    int players;
    std::vector<std::pair<std::string, double>> members;  // name and position, in record order
    std::vector<std::string> lines;
    double team_handicap;
  } cases[] = {
      {"six on a team of five", 5, {{"Al", 1}, {"Bo", 2}, {"Cy", 3}, {"Di", 3}, {"Ed", 4}, {"Fa", 5}},
       {"Al", "Bo", "Cy", "Di", "Ed", "Fa"}, 50},
      {"one without a position on a full team", 4, {{"Al", 0}, {"Bo", 1}, {"Cy", 2}, {"Di", 3}, {"Ed", 4}},
       {"Bo", "Cy", "Di", "Ed", "Al"}, 40},
      {"one without a position on a short team", 4, {{"Al", 0}, {"Bo", 2}, {"Cy", 1}},
       {"Cy", "Bo", "Al", "John Doe"}, 30 + 44},
  };
  JDOEAVG(150);
  JDOEHCAP(44);
  for (std::size_t t = 0; t < std::size(cases); ++t) {
    seed_team({cases[t].what});
    for (const auto& [name, position] : cases[t].members)
      seed_member(MemberSeed{.name = name, .team = double(t + 1), .position = position, .average = 170, .handicap = 10});
  }
  for (std::size_t t = 0; t < std::size(cases); ++t) {
    const auto& c = cases[t];
    SCOPED_TRACE(c.what);
    TEAMMAXP(c.players);
    const std::string title = team_title(double(t + 1));
    tp.printer.direct_to_file(out);
    BOWLRPSS();
    bool found = false;
    for (const auto& page : pages_of(printed())) {
      if (page.size() < 4 || page[3].find(title) == std::string::npos) continue;
      found = true;
      EXPECT_EQ(sheet_names(page), c.lines);
      for (const std::string& l : page)
        if (l.find("Team Handicap") != std::string::npos) {
          EXPECT_EQ(std::stod(l.substr(44, 5)), c.team_handicap);
        }
    }
    EXPECT_TRUE(found) << title;

    tp.printer.direct_to_file(out);
    BOWLRPFS();
    std::vector<std::string> billed;
    for (const auto& page : pages_of(printed()))
      for (std::size_t i = 0; i < page.size(); ++i)
        if (page[i] == centred(title)) billed = statement_names(page, i);
    std::vector<std::string> want = c.lines;
    std::replace(want.begin(), want.end(), std::string("John Doe"), std::string(30, '_'));
    EXPECT_EQ(billed, want);
  }
}

// The page rule of a team with more members than the line-up: a score
// sheet's team copy that would run past the page's end starts the next
// page; a fee statement that would not fit below the half page starts a
// page of its own. Nothing prints past a page's end.
TEST_F(Sheets, ATeamLongerThanTheLineUpIsKeptInsideThePage) {
  const struct {
    int members;
    std::size_t sheet_pages;  // the team's
  } cases[] = {{5, 1}, {6, 1}, {7, 2}, {12, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    seed_team({"Team of " + std::to_string(c.members)});
    seed_team({"Next"});
    const double team = s.tables().find("TEAM")->rec_count() - 1;
    for (int m = 1; m <= c.members; ++m)
      seed_member(MemberSeed{.name = "Member " + std::to_string(m), .team = team, .position = double(m % 5)});
    for (int m = 1; m <= c.members; ++m)
      seed_member(MemberSeed{.name = "Other " + std::to_string(m), .team = team + 1, .position = double(m % 5)});

    tp.printer.direct_to_file(out);
    BOWLRPSS();
    std::size_t team_pages = 0;
    bool team_copy = false;
    for (const auto& page : pages_of(printed())) {
      EXPECT_LE(page.size(), 62u);
      if (std::any_of(page.begin(), page.end(), [&](const std::string& l) {
            return l.find(team_title(team)) != std::string::npos;
          })) {
        ++team_pages;
        for (const std::string& l : page) team_copy = team_copy || l.find("(Team Copy)") != std::string::npos;
      }
    }
    EXPECT_EQ(team_pages, c.sheet_pages);
    EXPECT_TRUE(team_copy);

    tp.printer.direct_to_file(out);
    BOWLRPFS();
    for (const auto& page : pages_of(printed())) EXPECT_LE(page.size(), 62u);
  }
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
