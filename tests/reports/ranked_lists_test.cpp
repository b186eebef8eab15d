// The ranked member lists, printed to a report file and compared with the
// pages laid out by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "league/settings.h"
#include "report_league.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr::test {
namespace {

// The members come from a call to league(), not from a constructor, so the tests that seed their
// own few members start from an empty member table.
struct RankedLists : ReportLeague {
  // Ann (member 1, 180.01) and Beth (member 2, 180.04) tie on the average to
  // one decimal and on the best game with handicap; a spare, an inactive
  // member and a member of another sex code have the best figures of all.
  void league() {
    // In the tied list of best games with handicap Ann is expected first, although Beth's game
    // without handicap is higher, 225 to 210.
    seed_member({.name = "Ann Able", .sex = "F", .average = 180.01, .handicap = 16, .games = 12,
                 .start_avg = 175.0, .high_game = 210, .high_game_h = 240, .high_series = 560,
                 .high_series_h = 608});
    seed_member({.name = "Beth Best", .sex = "F", .average = 180.04, .handicap = 15, .games = 9,
                 .start_avg = 185.5, .high_game = 225, .high_game_h = 240, .high_series = 540,
                 .high_series_h = 585});
    // Type S has to keep Sue out of the game and series lists, where her 250 and 700 would put her
    // ahead of the women listed.
    seed_member({.name = "Sue Spare", .type = "S", .sex = "F", .average = 200, .games = 6, .start_avg = 190,
                 .high_game = 250, .high_game_h = 250, .high_series = 700, .high_series_h = 700});
    // Carl and Dan change places with the figure ranked. Carl has the better game, 201 to 190, but
    // with handicap his 201 + 27 = 228 falls behind Dan's 190 + 39 = 229. A series counts the
    // handicap three times, and there Carl stays ahead: 570 + 81 = 651 to 520 + 117 = 637.
    seed_member({.name = "Carl Cole", .sex = "M", .average = 165.3, .handicap = 27, .games = 10,
                 .start_avg = 170.0, .high_game = 201, .high_game_h = 228, .high_series = 570,
                 .high_series_h = 651});
    seed_member({.name = "Ivan Idle", .type = "I", .sex = "M", .average = 210, .games = 30, .start_avg = 200,
                 .high_game = 279, .high_game_h = 279, .high_series = 750, .high_series_h = 750});
    seed_member({.name = "Dan Dean", .sex = "M", .average = 150.55, .handicap = 39, .games = 6,
                 .start_avg = 140.0, .high_game = 190, .high_game_h = 229, .high_series = 520,
                 .high_series_h = 637});
    // Cora has no figures, yet the game and series lists are expected to show her, last and with
    // 0.
    seed_member(MemberSeed{.name = "Cora New", .sex = "F"});
    seed_member({.name = "Pat Other", .sex = "X", .average = 190, .handicap = 8, .games = 3, .start_avg = 150,
                 .high_game = 200, .high_game_h = 208, .high_series = 560, .high_series_h = 584});
  }
};

TEST_F(RankedLists, GoldenPages) {
  const struct {
    void (*report)();
    const char* golden;
  } cases[] = {
      {BOWLRPAL, "averages_list.txt"},
      {BOWLRPBS, "best_game.txt"},
      {BOWLRPIA, "most_improved.txt"},
  };
  league();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    // Points the printer at the file anew for each report, so that printed() gives this report
    // alone and not the ones before it.
    tp.printer.direct_to_file(out);
    c.report();
    EXPECT_EQ(readable(printed()), readable(golden(c.golden)));
    // The data directory is dir, so an index of this name built there for a report has to be gone
    // when the report returns.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "REPORT.NTX"));
  }
}

// The names and figures of each section, after its four heading lines.
TEST_F(RankedLists, GameAndSeriesListsRankTheirOwnFigure) {
  // Builds one expected line: the rank ends at column 19, the name starts at 25 and the figure at
  // 60, counting from 0. The figure comes as text because a game is padded to three places and a
  // series to four.
  const auto line = [](int rank, const std::string& name, const std::string& figure) {
    return blanks(10) + num(rank, 10) + blanks(5) + fit(name, 30) + blanks(5) + figure;
  };
  const struct {
    void (*report)();
    const char* women_title;
    const char* men_title;
    std::vector<std::string> women, men;
  } cases[] = {
      {BOWLRPBH,
       "Women's Best Game with Handicap as of 26.12.22",
       "Men's Best Game with Handicap as of 26.12.22",
       {line(1, "Ann Able", "240"), line(2, "Beth Best", "240"), line(3, "Cora New", "  0")},
       {line(1, "Dan Dean", "229"), line(2, "Carl Cole", "228")}},
      {BOWLRPHS,
       "Women's High Series without Handicap as of 26.12.22",
       "Men's High Series without Handicap as of 26.12.22",
       {line(1, "Ann Able", " 560"), line(2, "Beth Best", " 540"), line(3, "Cora New", "   0")},
       {line(1, "Carl Cole", " 570"), line(2, "Dan Dean", " 520")}},
      {BOWLRPHH,
       "Women's High Series with Handicap as of 26.12.22",
       "Men's High Series with Handicap as of 26.12.22",
       {line(1, "Ann Able", " 608"), line(2, "Beth Best", " 585"), line(3, "Cora New", "   0")},
       {line(1, "Carl Cole", " 651"), line(2, "Dan Dean", " 637")}},
  };
  league();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.women_title);
    tp.printer.direct_to_file(out);
    c.report();
    const auto pages = pages_of(printed());
    // The men start on a page of their own, however few lines the women take.
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<std::string> women_heading = standard_heading(c.women_title);
    const std::vector<std::string> men_heading = standard_heading(c.men_title);
    EXPECT_EQ(std::vector<std::string>(pages[0].begin(), pages[0].begin() + 4), women_heading);
    // The whole rest of the page is compared, so an extra line for Sue or Pat fails the test just
    // as a wrong order does.
    EXPECT_EQ(std::vector<std::string>(pages[0].begin() + 4, pages[0].end()), c.women);
    EXPECT_EQ(std::vector<std::string>(pages[1].begin(), pages[1].begin() + 4), men_heading);
    EXPECT_EQ(std::vector<std::string>(pages[1].begin() + 4, pages[1].end()), c.men);
  }
}

TEST_F(RankedLists, AListOfMenOnlyStartsWithTheMenOnTheFirstPage) {
  seed_member({.name = "Carl Cole", .sex = "M", .average = 165.3, .handicap = 27, .games = 10});
  seed_member({.name = "Sue Spare", .type = "S", .sex = "F", .average = 200, .games = 6});
  BOWLRPAL();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 1u);
  // Six heading lines and Carl. Sue is a spare, so the women's section is empty and takes neither
  // a heading nor a page.
  ASSERT_EQ(pages[0].size(), 7u);
  EXPECT_EQ(pages[0][1], centred("Men Ranked by Average as of 26.12.22"));
  EXPECT_EQ(pages[0][6].substr(0, 20), "      1  Carl Cole  ");
}

TEST_F(RankedLists, SixtyWomenTakeTwoPagesThenTheMenAThird) {
  const struct {
    double page_length;
    // A full page has one line more than the page length, six of them heading: 62 + 1 - 6 = 57
    // women, which leaves 60 - 57 = 3 for the second page. A length of 56 gives 51 and 9. The last
    // 1 is the man.
    std::vector<std::size_t> members_a_page;
  } cases[] = {
      {62, {57, 3, 1}},
      {56, {51, 9, 1}},
  };
  // The averages fall from 199 to 140 in seeding order, so the number in each woman's name is also
  // her rank.
  for (int w = 1; w <= 60; ++w)
    seed_member({.name = "Woman " + std::to_string(w), .sex = "F", .average = 200.0 - w, .games = 3});
  seed_member({.name = "Only Man", .sex = "M", .average = 150, .games = 3});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page_length);
    MAXLPP(c.page_length);
    tp.printer.direct_to_file(out);
    BOWLRPAL();
    const auto pages = pages_of(printed());
    ASSERT_EQ(pages.size(), c.members_a_page.size());
    for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(pages[p].size(), 6 + c.members_a_page[p]) << p;
    // The rank goes on across the women's pages and starts again for the men.
    EXPECT_EQ(pages[1][6].substr(0, 7), "  " + num(double(c.members_a_page[0] + 1), 5));
    EXPECT_EQ(pages[1][1], centred("Women Ranked by Average as of 26.12.22"));
    EXPECT_EQ(pages[2][6].substr(0, 7), "      1");
    EXPECT_EQ(pages[2][1], centred("Men Ranked by Average as of 26.12.22"));
  }
}

TEST_F(RankedLists, MostImprovedNeedsARegularMemberWithLastYearsAverage) {
  seed_member({.name = "Sue Spare", .type = "S", .sex = "F", .average = 200, .games = 6, .start_avg = 190});
  seed_member({.name = "Ivan Idle", .type = "I", .sex = "M", .average = 210, .games = 30, .start_avg = 200});
  seed_member({.name = "No Start", .sex = "M", .average = 150, .games = 3});
  BOWLRPIA();
  // With nobody to list, not even a heading or a form feed is printed.
  EXPECT_EQ(printed(), "");
}

// Improvements equal to one decimal tie, whatever the binary difference
// (150.0 - 145.3 lies just below 4.7, 151.4 - 146.7 just above), and the
// falls come after, the smallest first.
TEST_F(RankedLists, MostImprovedTiesOnOneDecimalAndOrdersTheFalls) {
  // Ann is expected ahead of Bea although Bea's raw difference is slightly larger, so a sort on
  // the unrounded figure would fail here.
  seed_member({.name = "Ann Low", .sex = "F", .average = 150.0, .games = 9, .start_avg = 145.3});
  seed_member({.name = "Bea High", .sex = "F", .average = 151.4, .games = 9, .start_avg = 146.7});
  seed_member({.name = "Cat Fall", .sex = "F", .average = 160.0, .games = 9, .start_avg = 165.5});
  seed_member({.name = "Dee Dip", .sex = "F", .average = 160.04, .games = 9, .start_avg = 160.5});
  // 139.96 - 140.0 = -0.04 is a fall, but to one decimal it is 0.0: it prints without a minus sign
  // and ranks above Dee's -0.5.
  seed_member({.name = "Eve Even", .sex = "F", .average = 139.96, .games = 9, .start_avg = 140.0});
  BOWLRPIA();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 1u);
  const auto line = [](int rank, const std::string& name, const char* start, const char* now, const char* up) {
    return blanks(2) + num(rank, 4) + blanks(2) + fit(name, 30) + blanks(3) + start + blanks(5) + now + blanks(6) + up;
  };
  const std::vector<std::string> expected = {
      line(1, "Ann Low", "145.3", "150.0", "   4.7"),  line(2, "Bea High", "146.7", "151.4", "   4.7"),
      line(3, "Eve Even", "140.0", "140.0", "   0.0"), line(4, "Dee Dip", "160.5", "160.0", "  -0.5"),
      line(5, "Cat Fall", "165.5", "160.0", "  -5.5"),
  };
  // The first six lines are the heading, as in the averages list.
  EXPECT_EQ(std::vector<std::string>(pages[0].begin() + 6, pages[0].end()), expected);
}

}  // namespace
}  // namespace lr::test
