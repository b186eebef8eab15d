/*
 * Checks the figures worked out for an award: pins over average, an average proposed from a
 * handicap, and the word for a game type. Each test is a table of inputs and expected results.
 */
#include "league/award_figures.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

// An average of 180.4 counts as 180, so the series is set against 540: 596 - 540 = 56 over, and a
// game of 170 gives -10. The value just below 180 must still count as 180, whereas 179.9 drops to
// 179 and 537.
TEST(AwardFigures, WholeAverageCountsForTheSeriesAndThePinsOver) {
  const struct {
    double average;
    std::array<double, 3> games;
    double series;
    double average_series;
    std::array<double, 3> over;
    double series_over;
  } cases[] = {
      {180.4, {245, 170, 181}, 596, 540, {65, -10, 1}, 56},
      {179.99999999999997, {180, 180, 180}, 540, 540, {0, 0, 0}, 0},  // 180 held just below
      {179.9, {180, 180, 180}, 540, 537, {1, 1, 1}, 3},
      {0, {0, 0, 0}, 0, 0, {0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.average);
    const AwardFigures f = award_figures(c.average, c.games, c.series);
    EXPECT_EQ(f.average_series, c.average_series);
    EXPECT_EQ(f.game_over, c.over);
    EXPECT_EQ(f.series_over, c.series_over);
  }
}

// The average is the mark less handicap / percentage, to one decimal: 200 - 37 / 0.9 = 158.89, so
// 158.9.
TEST(AwardFigures, ProposedAverageRunsTheHandicapRuleBackwards) {
  const struct {
    double handicap, mark, percentage, average;
  } cases[] = {
      {36, 200, 0.9, 160.0},
      {37, 200, 0.9, 158.9},
      {0, 200, 0.9, 200},
      {36, 200, 0, 200},  // no allowance: the quotient counts as 0
      {25, 220, 0.8, 188.8},  // 188.75 rounds up
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(proposed_average(c.handicap, c.mark, c.percentage), c.average);
}

TEST(AwardFigures, GameTypeWords) {
  const struct {
    const char *code, *word;
  } cases[] = {{"R", "Regular"}, {"Q", "Quarter End"}, {"T", "Tournament"},
               {"A", "Averages"}, {"X", "Unknown"},    {"", "Unknown"}};
  for (const auto& c : cases) EXPECT_EQ(game_type_word(c.code), c.word);
}

}  // namespace
}  // namespace lr
