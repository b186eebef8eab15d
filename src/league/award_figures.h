#pragma once
// The figures every award screen derives from an award: the average series
// and the pins over average, the average a hand-made award proposes, and
// the words for the game types.

#include <array>
#include <string>
#include <string_view>

namespace lr {

struct AwardFigures {
  double average_series = 0;          // three times the whole average
  std::array<double, 3> game_over{};  // each game less the whole average
  double series_over = 0;             // the series less the average series
};

// The whole average is INT(average + 0.00001), so 180.0 held as
// 179.99999999999997 still counts 180.
AwardFigures award_figures(double average, const std::array<double, 3>& games, double series);

// The average a night handicap stands for: the handicap rule run backwards,
// mark - handicap / percentage, to one decimal. With a percentage of 0 the
// quotient counts as 0.
double proposed_average(double handicap, double mark, double percentage);

// "Regular", "Quarter End", "Tournament", "Averages"; "Unknown" otherwise.
std::string game_type_word(std::string_view code);

}  // namespace lr
