#include "league/tscore.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace lr {

bool TSCORE(std::size_t n, std::span<double> teams, std::span<double> scores, std::span<double> points) {
  for (std::size_t i = 0; i < n; ++i) points[i] = -1;

  // Best first; equal scores stay in the order they came (team-number
  // order).
  std::vector<std::pair<double, double>> ranked;  // score, team
  for (std::size_t i = 0; i < n; ++i) ranked.emplace_back(scores[i], teams[i]);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < n; ++i) std::tie(scores[i], teams[i]) = ranked[i];

  // Each place's points; a run of equal scores is one tie group, and its
  // teams share the sum of the points of the places they hold.
  for (std::size_t i = 0; i < n;) {
    std::size_t end = i + 1;
    while (end < n && scores[end] == scores[i]) ++end;
    double sum = 0;
    for (std::size_t j = i; j < end; ++j) {
      points[j] = static_cast<double>(n - 1 - j);
      sum += points[j];
    }
    if (end - i > 1 && scores[i] != 0)
      for (std::size_t j = i; j < end; ++j) points[j] = sum / static_cast<double>(end - i);
    i = end;
  }

  for (std::size_t i = 0; i < n; ++i)
    if (scores[i] == 0) points[i] = 0;
  return true;
}

std::vector<TeamPoints> rank_night(std::span<const RankedTeam> night) {
  const std::size_t n = night.size();
  std::vector<TeamPoints> result(n);
  std::vector<double> order(n), scores(n), points(n);
  for (std::size_t g = 0; g < 3; ++g) {
    // Team numbers may repeat in a damaged night; rank positions instead.
    for (std::size_t i = 0; i < n; ++i) {
      order[i] = static_cast<double>(i);
      scores[i] = night[i].games[g];
    }
    TSCORE(n, order, scores, points);
    for (std::size_t i = 0; i < n; ++i) result[static_cast<std::size_t>(order[i])].games[g] = points[i];
  }
  for (TeamPoints& p : result) p.total = p.games[0] + p.games[1] + p.games[2];
  return result;
}

}  // namespace lr
