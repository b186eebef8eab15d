/*
 * Derives award figures by plain calculation, measuring games and series against the same
 * truncated average so that they agree.
 */
#include "league/award_figures.h"

#include "platform/core/error.h"
#include "league/arith.h"

namespace lr {

AwardFigures award_figures(double average, const std::array<double, 3>& games, double series) {
  const double whole = INT(average + kTruncTolerance);
  AwardFigures f;
  f.average_series = 3 * whole;
  // Negative when the game fell short of the average.
  for (std::size_t i = 0; i < games.size(); ++i) f.game_over[i] = games[i] - whole;
  f.series_over = series - f.average_series;
  return f;
}

// A handicap of 40 at mark 200 and percentage 0.8 gives 200 - 50 = 150.
double proposed_average(double handicap, double mark, double percentage) {
  return ROUND(mark - safe_div(handicap, percentage), 1);
}

std::string game_type_word(std::string_view code) {
  if (code == "R") return "Regular";
  if (code == "Q") return "Quarter End";
  if (code == "T") return "Tournament";
  if (code == "A") return "Averages";
  return "Unknown";
}

}  // namespace lr
