/*
 * Sums each game while counting its players present, then applies the minimum once the counts are
 * final.
 */
#include "league/night_listing.h"

namespace lr {

ListedTotals listed_totals(std::span<const ListedLine> lines, double min_players) {
  ListedTotals t;
  std::array<double, 3> present;
  present.fill(static_cast<double>(lines.size()));
  for (const ListedLine& l : lines) {
    for (std::size_t g = 0; g < 3; ++g) {
      // A vacancy also marked missing is subtracted only once per game.
      if (l.vacancy() || l.types[g] == kScoreMissing) present[g] -= 1;
      t.scratch[g] += l.games[g];
    }
    t.team_hcap += l.hcap;
  }
  for (std::size_t g = 0; g < 3; ++g) {
    if (present[g] < min_players) t.scratch[g] = 0;
    else t.hcap[g] = t.team_hcap;
  }
  return t;
}

}  // namespace lr
