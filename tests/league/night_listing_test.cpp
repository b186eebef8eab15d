/*
 * Checks the team totals that a night listing shows, game by game. A game counts when enough
 * players are present; otherwise both its pins and its handicap are 0. Types 'R' and 'P' make a
 * player present, 'M' and 'V' do not.
 */
#include "league/night_listing.h"

#include <gtest/gtest.h>

#include <vector>

namespace lr {
namespace {

// Takes one type letter per game, so types needs at least three characters.
ListedLine line(double member, Games3 games, const char* types, double hcap) {
  return {.member = member, .name = "", .hcap = hcap, .games = games, .types = {types[0], types[1], types[2]}};
}

TEST(ListedTotals, LegalLineupPerGame) {
  struct Case {
    const char* what;
    std::vector<ListedLine> lines;
    double min_players;
    Games3 scratch, hcap;
  };
  const Case cases[] = {
      {"all present",
       {line(1, {150, 160, 170}, "RRR", 10), line(2, {100, 110, 120}, "RRR", 20),
        line(3, {200, 190, 180}, "RRR", 0)},
       3, {450, 460, 470}, {30, 30, 30}},
      {"a vacancy counts its score but not as present",
       {line(1, {150, 160, 170}, "RRR", 10), line(2, {100, 110, 120}, "RRR", 20),
        line(0, {120, 120, 120}, "VVV", 72)},
       3, {0, 0, 0}, {0, 0, 0}},
      {"one absent game loses only that game",
       {line(1, {150, 160, 170}, "RRR", 10), line(2, {100, 99, 120}, "RMR", 20),
        line(3, {200, 190, 180}, "RRR", 0)},
       3, {450, 0, 470}, {30, 0, 30}},
      {"enough present despite a vacancy and an absence",
       {line(1, {150, 160, 170}, "RRR", 10), line(2, {100, 99, 120}, "RMR", 20),
        line(3, {200, 190, 180}, "RRR", 0), line(0, {120, 120, 120}, "VVV", 72)},
       2, {570, 569, 590}, {102, 102, 102}},
      {"a prebowl is present", {line(1, {150, 160, 170}, "PPP", 10), line(2, {100, 110, 120}, "RRR", 20)},
       2, {250, 270, 290}, {30, 30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Once a game counts, absent and vacant lines add their pins and handicap too: 160 + 99 + 190
    // + 120 = 569, with 10 + 20 + 0 + 72 = 102.
    const ListedTotals t = listed_totals(c.lines, c.min_players);
    EXPECT_EQ(t.scratch, c.scratch);
    EXPECT_EQ(t.hcap, c.hcap);
  }
}

}  // namespace
}  // namespace lr
