// The member statistics by name and the roster and statistics, printed to a
// report file and compared with the pages laid out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "db/keys.h"
#include "league/settings.h"
#include "report_league.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr::test {
namespace {

struct MemberStats : ReportLeague {
  void league() {
    seed_team({"Alley Cats"});
    seed_team({"Pin Pals"});
    WorkArea& t = s.tables().select("TEAM");
    t.go_to(1);
    t.set_num("THIGAME", 850);
    t.set_num("THIGAMEH", 980);
    t.set_num("THISERIES", 2400);
    t.set_num("THISERIESH", 2790);
    t.commit();
    seed_member({.name = "Bob Smith", .sex = "F", .team = 1, .position = 1, .average = 180.3333,
                 .handicap = 10, .games = 12, .high_game = 225, .high_game_h = 235, .high_series = 610,
                 .high_series_h = 640});
    seed_member({.name = "Smith, Anne", .sex = "F", .team = 3, .position = 1, .average = 140, .handicap = 30,
                 .games = 3, .high_game = 150, .high_game_h = 180, .high_series = 420, .high_series_h = 510});
    seed_member({.name = "Cher", .type = "S", .sex = "F", .average = 190, .handicap = 5, .games = 6,
                 .high_game = 201, .high_game_h = 206, .high_series = 580, .high_series_h = 595});
    seed_member({.name = "Mary Ann Jones", .sex = "F", .team = 1, .position = 2, .average = 150.5,
                 .handicap = 25, .games = 9, .high_game = 190, .high_game_h = 215, .high_series = 500,
                 .high_series_h = 575});
    seed_member({.name = "Zed Adams", .sex = "M", .team = 2, .position = 1});
    seed_member({.name = "Pat Other", .sex = "X", .average = 100, .handicap = 1, .games = 3});
    seed_member({.name = "Al Brown", .type = "I", .sex = "M", .team = 2, .position = 2, .average = 170.1,
                 .handicap = 12, .games = 30, .high_game = 230, .high_game_h = 242, .high_series = 620,
                 .high_series_h = 656});
  }
};

// The key splits at a comma if there is one, otherwise at the first blank, so "Mary Ann Jones"
// files under ANN JONES. The blank after a comma stays in the key, giving " JOHN" after the ten
// blanks. A name with nothing to split, or with the separator at its very start or end, becomes a
// surname with no given name.
TEST(SortName, SurnameFirstWithTheGivenNamesAfterTenBlanks) {
  const struct {
    const char* name;
    std::string key;
  } cases[] = {
      {"John Smith", "SMITH" + blanks(10) + "JOHN"},
      {"SMITH, JOHN", "SMITH" + blanks(10) + " JOHN"},
      {"Smith, Anne", "SMITH" + blanks(10) + " ANNE"},
      {"Mary Ann Jones", "ANN JONES" + blanks(10) + "MARY"},
      {"Cher   ", "CHER" + blanks(10)},
      {" Leading", " LEADING" + blanks(10)},
      {"Trailing,", "TRAILING," + blanks(10)},
  };
  for (const auto& c : cases) EXPECT_EQ(AS_ORDNAME(c.name), c.key) << c.name;
  EXPECT_LT(AS_ORDNAME("Smith, Anne"), AS_ORDNAME("Bob Smith"));
}

TEST_F(MemberStats, ByNameWomenThenMenWithSparesAndInactiveUnderTheirSubHeadings) {
  league();
  BOWLRPMS();
  EXPECT_EQ(readable(printed()), readable(golden("member_statistics.txt")));
  // The report must not leave its index file behind in the data directory.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "REPORT.NTX"));
}

// Members named "<prefix> <nn>", so that they sort in the order made.
std::vector<MemberSeed> many(const char* prefix, int count, const char* type) {
  std::vector<MemberSeed> m;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    m.push_back({.name = std::string(prefix) + " " + std::string(2 - std::min<std::size_t>(2, n.size()), '0') + n,
                 .type = type, .sex = "F"});
  }
  return m;
}

std::vector<MemberSeed> operator+(std::vector<MemberSeed> a, const std::vector<MemberSeed>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(MemberStats, PagesStartWithTheirSectionOrSubHeading) {
  using Starts = std::vector<std::pair<std::size_t, std::vector<std::string>>>;
  const struct {
    const char* what;
    std::vector<MemberSeed> members;
    Starts starts;  // pages (from 0) and their first lines after the heading
    std::size_t pages;
  } cases[] = {
      {"no women: the men's regular members on page 1",
       {{.name = "Al Man", .sex = "M"}, {.name = "Bo Man", .sex = "M"}},
       {{0, {"   " + fit("Al Man", 30), "   " + fit("Bo Man", 30)}}},
       1},
      {"a woman spare and no woman regular: the sub-heading under the heading",
       {{.name = "Sue Spare", .type = "S", .sex = "F"}, {.name = "Al Man", .sex = "M"}},
       {{0, {" League Spares", "   " + fit("Sue Spare", 30)}}},
       2},
      // 57 regulars leave no room for the blank line and the sub-heading:
      // it opens page 2, right under the heading, and counts as those two
      // lines, so 57 spares fill that page and the 58th starts page 3.
      {"a sub-heading at the foot of a page opens the next one",
       many("Reg", 57, "R") + many("Spa", 58, "S"),
       {{1, {" League Spares", "   " + fit("Spa 01", 30)}}, {2, {"   " + fit("Spa 58", 30)}}},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.tables().select("BOWLER").zap();
    tp.printer.direct_to_file(out);
    for (const MemberSeed& m : c.members) seed_member(m);
    BOWLRPMS();
    const auto pages = pages_of(printed());
    ASSERT_EQ(pages.size(), c.pages);
    for (const auto& [page, lines] : c.starts) {
      ASSERT_GE(pages[page].size(), 4 + lines.size()) << "page " << page;
      for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(pages[page][4 + i].substr(0, lines[i].size()), lines[i]) << "page " << page;
    }
  }
}

// All three names give the key of JOHN SMITH, so only the member number is left to order them.
TEST_F(MemberStats, EqualSortNamesStayInMemberNumberOrder) {
  // The three sort as one name; the text that differs must not order them.
  for (const char* name : {"john smith", "JOHN SMITH", "John Smith"}) seed_member(MemberSeed{.name = name});
  BOWLRPMS();
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 4u + 3);
  const char* expected[] = {"john smith", "JOHN SMITH", "John Smith"};
  // The name column starts after three blanks and is 30 wide.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(pages[0][4 + i].substr(3, 30), fit(expected[i], 30)) << i;
}

TEST_F(MemberStats, RosterTeamByTeamThenTheSpares) {
  league();
  BOWLRPTR();
  EXPECT_EQ(readable(printed()), readable(golden("roster.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "REPORT.NTX"));
}

TEST_F(MemberStats, RosterMovesATeamThatWouldStartAtTheFootOfAPage) {
  // Five players a team at 62 lines: the heading (4), then teams of a blank,
  // the team line and five members (7 lines). Team 8's line would come at
  // count 4 + 1 + 6 + 6 * 7 + 1 = 54, team 9's at 61: above 55, next page.
  TEAMMAXP(5);
  for (int t = 1; t <= 9; ++t) {
    seed_team({"Team " + std::to_string(t)});
    for (int p = 1; p <= 5; ++p)
      seed_member(MemberSeed{.name = "T" + std::to_string(t) + " P" + std::to_string(p), .team = double(t),
                   .position = double(p)});
  }
  BOWLRPTR();
  const auto pages = pages_of(printed());
  // Teams 1 to 8 fill 59 lines, so team 9 is the only one moved.
  ASSERT_EQ(pages.size(), 2u);
  // 4 heading lines, team 1 without a blank line above it, teams 2-8 with one.
  ASSERT_EQ(pages[0].size(), 4u + 6 + 7 * 7);
  // The page ends with the last player of team 8, whose zeros come from a seed without any scores.
  EXPECT_EQ(pages[0].back(), "      " + fit("T8 P5", 30) + "   0      0   0    0.0    0    0    0    0");
  // Under a fresh heading the team line follows directly.
  EXPECT_EQ(pages[1][4].substr(0, 11), "   9 Team 9");
  // Heading, team 9 with its five players, then a blank line and the spares line.
  EXPECT_EQ(pages[1].size(), 4u + 6 + 2);
  EXPECT_EQ(pages[1].back(), "   0 League Spares");
}

}  // namespace
}  // namespace lr::test
