/*
 * Checks the points teams get for their places, first through TSCORE for one game and then through
 * rank_night for a night of three games. TSCORE reorders the teams and scores in the vectors it is
 * given and fills in the points beside them, so results are read from those same vectors.
 * rank_night answers in the order of its records instead.
 */
#include "league/tscore.h"

#include <gtest/gtest.h>

#include <vector>

namespace lr {
namespace {

struct Ranked {
  std::vector<double> teams, scores, points;
};

Ranked rank(std::vector<double> scores) {
  Ranked r;
  for (std::size_t i = 0; i < scores.size(); ++i) r.teams.push_back(static_cast<double>(i + 1));
  r.scores = std::move(scores);
  // 99 is not a right answer in any case below, so a place TSCORE fails to write shows up even
  // where 0 is expected.
  r.points.assign(r.scores.size(), 99);
  EXPECT_TRUE(TSCORE(r.scores.size(), r.teams, r.scores, r.points));
  return r;
}

TEST(Tscore, PointsOfEachPlaceWithTiesAndGamesNotBowled) {
  struct Case {
    const char* what;
    std::vector<double> scores;       // teams 1, 2, ... in order
    std::vector<double> teams;        // as they come back, best first
    std::vector<double> points;       // aligned with them
  };
  // With n teams the places are worth n - 1 down to 0, and tied teams share the average of theirs:
  // three tied for first of five get (4 + 3 + 2) / 3 = 3 each.
  const Case cases[] = {
      {"eight different games", {800, 900, 700, 850, 650, 600, 950, 750},
       {7, 2, 4, 1, 8, 3, 5, 6}, {7, 6, 5, 4, 3, 2, 1, 0}},
      {"three tied for first of five", {880, 900, 900, 700, 900},
       {2, 3, 5, 1, 4}, {3, 3, 3, 1, 0}},
      {"two tied in the middle, one without a game", {900, 850, 850, 0},
       {1, 2, 3, 4}, {3, 1.5, 1.5, 0}},
      {"a lost game does not move the others up", {700, 0, 800, 650, 600},
       {3, 1, 4, 5, 2}, {4, 3, 2, 1, 0}},
      {"two lost games both score 0, not the half they would share", {800, 0, 0, 700},
       {1, 4, 2, 3}, {3, 2, 0, 0}},
      {"all tied share the average of every place", {500, 500, 500, 500},
       {1, 2, 3, 4}, {1.5, 1.5, 1.5, 1.5}},
      {"a tie for last", {900, 600, 600},
       {1, 2, 3}, {2, 0.5, 0.5}},
      {"two teams, the second better", {800, 900},
       {2, 1}, {1, 0}},
      {"one team", {850}, {1}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ranked r = rank(c.scores);
    EXPECT_EQ(r.teams, c.teams);
    EXPECT_EQ(r.points, c.points);
    for (std::size_t i = 0; i + 1 < r.scores.size(); ++i) EXPECT_GE(r.scores[i], r.scores[i + 1]);
  }
}

TEST(Tscore, NoTeamsIsFine) {
  std::vector<double> none;
  EXPECT_TRUE(TSCORE(0, none, none, none));
}

TEST(RankNight, PointsGoBackToTheTeamsInTheOrderGiven) {
  const std::vector<RankedTeam> night = {
      {.team = 1, .games = {900, 800, 0}},
      {.team = 2, .games = {850, 800, 700}},
      {.team = 3, .games = {800, 900, 650}},
  };
  const std::vector<TeamPoints> p = rank_night(night);
  ASSERT_EQ(p.size(), 3u);
  // In the second game teams 1 and 2 tie on 800 behind 900 and share the last two places: (1 + 0)
  // / 2 = 0.5 each.
  EXPECT_EQ(p[0].games, (std::array<double, 3>{2, 0.5, 0}));
  EXPECT_EQ(p[1].games, (std::array<double, 3>{1, 0.5, 2}));
  EXPECT_EQ(p[2].games, (std::array<double, 3>{0, 2, 1}));
  EXPECT_EQ(p[0].total, 2.5);
  EXPECT_EQ(p[1].total, 3.5);
  EXPECT_EQ(p[2].total, 3);
}

TEST(RankNight, ARepeatedTeamNumberStillGetsPointsForEachRecord) {
  const std::vector<RankedTeam> night = {{.team = 1, .games = {900, 900, 900}},
                                         {.team = 1, .games = {800, 800, 800}}};
  const std::vector<TeamPoints> p = rank_night(night);
  // Points are matched to the record's position, not to its team number, so the two records are
  // not added together.
  EXPECT_EQ(p[0].total, 3);
  EXPECT_EQ(p[1].total, 0);
}

}  // namespace
}  // namespace lr
